<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<!-- The program's texts are its translation keys and keep their spelling; only
     the plain misspellings that a user would take for a defect are mended here. -->
<context>
    <name>DrawArea</name>
    <message>
        <source>The task already have this connectioin.</source>
        <translation>The task already have this connection.</translation>
    </message>
    <message>
        <source>The task don not have the signal.</source>
        <translation>The task do not have the signal.</translation>
    </message>
    <message>
        <source>The task don not have the slot.</source>
        <translation>The task do not have the slot.</translation>
    </message>
</context>
<context>
    <name>EventPropertiesDlgImpl</name>
    <message>
        <source>rename  Event</source>
        <translation>Rename Event</translation>
    </message>
</context>
<context>
    <name>MainSourceRewrite</name>
    <message>
        <source>Error %1: Find duplicate &quot;USER CODE BEGIN Inluces&quot;.</source>
        <translation>Error %1: Find duplicate &quot;USER CODE BEGIN Includes&quot;.</translation>
    </message>
    <message>
        <source>Error %1: Not find &quot;USER CODE BEGIN Inluces&quot;.</source>
        <translation>Error %1: Not find &quot;USER CODE BEGIN Includes&quot;.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Connection Veiw</source>
        <translation>Connection View</translation>
    </message>
    <message>
        <source>Strengten connection</source>
        <translation>Straighten connection</translation>
    </message>
    <message>
        <source>Strengten transition</source>
        <translation>Straighten transition</translation>
    </message>
    <message>
        <source>&amp;Edit Connectoin...</source>
        <translation>&amp;Edit Connection...</translation>
    </message>
    <message>
        <source>edict connection between signal and slot.</source>
        <translation>edit connection between signal and slot.</translation>
    </message>
    <message>
        <source>Start/Contiue</source>
        <translation>Start/Continue</translation>
    </message>
</context>
<context>
    <name>OptDisplayDlg</name>
    <message>
        <source>Connectioins</source>
        <translation>Connections</translation>
    </message>
    <message>
        <source>Show singal &lt;slot&gt;</source>
        <translation>Show signal &lt;slot&gt;</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The task already have this connectioin.</source>
        <translation>The task already have this connection.</translation>
    </message>
</context>
<context>
    <name>StateManager</name>
    <message>
        <source>add state fail, suport at most 256 states.</source>
        <translation>add state fail, support at most 256 states.</translation>
    </message>
</context>
<context>
    <name>UserProperties</name>
    <message>
        <source>Singal</source>
        <translation>Signal</translation>
    </message>
</context>
<context>
    <name>SerialTraceLink</name>
    <message>
        <source>unkown data</source>
        <translation>unknown data</translation>
    </message>
</context>
<context>
    <name>Simulator</name>
    <message>
        <source>unkown data
</source>
        <translation>unknown data
</translation>
    </message>
</context>
</TS>
