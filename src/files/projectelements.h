#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class GITransition;
class GState;
class GTransition;
class Interface;
class Machine;
class Project;
class TransitionInfoBin;
class XmlAttributes;
class XmlTextWriter;

// The elements of the project vocabulary as the writer writes them and both
// readers take them: for each element one list of its attributes, in the
// order they are written, each with the value the writer writes, its
// conversion, its bound and the readers that take it. A new attribute is
// written here once; the writer, the DOM reader, the streaming reader and
// the bounds check all follow.
//
// Where the readers differ, the difference is a choice made here:
// - which reader takes an attribute (the Reader bits of its entry);
// - an absent attribute: the DOM reader reads it as the empty text (0,
//   false or empty), the streaming reader leaves the value as it was;
// - which machine elements take code elements and functions
//   (takesCodeElement).
// Both are checked by the same bounds (checkBounds, through ProjectCheck),
// so they refuse the same documents with the same reasons.
//
// Conversions: integers and reals as ProjectXml::toInt and toReal (0 when
// the text is no number), flags as an integer other than 0, colours as
// 0xRRGGBB integers, texts whole.
class ProjectElements
{
public:
    enum Reader : unsigned
    {
        Dom = 1,
        Stream = 2,
        BothReaders = Dom | Stream
    };

    enum class Bound
    {
        None,
        Count,     // an integer in 0..limit
        Code,      // an integer in 0..ProjectXml::maxCode
        Real,      // finite and within +-ProjectXml::maxMagnitude
        Magnitude, // an integer within +-ProjectXml::maxMagnitude
    };

    struct Attribute
    {
        const char16_t* name;
        unsigned readers;
        Bound bound;
        int limit;
        // Read only from documents of the older form (version 0.41 or lower).
        bool olderFormOnly;
        // The writer writes it (the older vocabulary is only read).
        bool written = false;
    };

    // The attributes of an element, empty for one that is not part of the
    // vocabulary.
    static const QList<Attribute>& attributes(QStringView tag);
    // The names of the attributes the writer writes, in its order.
    static const QStringList& writtenNames(const QString& tag);

    // Documents of this version or lower are of the older form: "numbits"
    // is the Moore-output count and a state's code is its Moore-output
    // pattern.
    static constexpr double olderFormVersion = 0.41;
    // The version a document without one is read as: the program's own.
    static double programVersion();
    // Whether a root's version names a later program than this one. Major
    // and minor are compared as numbers ("1.10" is later than "1.4"); a
    // text that names no version is not later.
    static bool laterThanProgram(QStringView version);

    // Checks the bounded attributes of one element that reader takes; false
    // with the reason in why.
    static bool checkBounds(QStringView tag, const XmlAttributes& attributes, unsigned reader,
                            double version, QString& why);

    // What the root element gives. project null: nothing of the project is
    // changed (an import or a paste), only the version is read.
    struct Root
    {
        Project* project = nullptr;
        double version = programVersion();
    };
    static void readRoot(Root& root, const XmlAttributes& attributes, unsigned reader);

    // What a machine element gives besides the machine's properties: the
    // counts and the initial state's code (-1: none), which each reader
    // applies in its own way. properties off leaves the machine's own
    // properties alone (a paste into an existing machine).
    struct MachineElement
    {
        Machine* machine = nullptr;
        bool properties = true;
        double version = programVersion();
        int mooreCount = 0;
        int inputCount = 0;
        int outputCount = 0;
        int initialCode = -1;
        const XmlAttributes* attributes = nullptr;
    };
    static void readMachine(MachineElement& element, const XmlAttributes& attributes,
                            unsigned reader);

    // A state element; code and hasCode tell what "code" said, which each
    // reader maps in its own way (import offset, renumbering).
    struct StateElement
    {
        GState* state = nullptr;
        int machineType = 0;
        int mooreCount = 0;
        double version = programVersion();
        bool hasCode = false;
        int code = 0;
    };
    static void readState(StateElement& element, const XmlAttributes& attributes, unsigned reader);

    struct TransitionElement
    {
        GTransition* transition = nullptr;
        int type = 0;
    };
    static void readTransition(TransitionElement& element, const XmlAttributes& attributes,
                               unsigned reader);

    // The flags of an "inputs" element.
    struct Condition
    {
        bool invert = false;
        bool any = false;
        bool isDefault = false;
    };
    static void readCondition(Condition& condition, const XmlAttributes& attributes,
                              unsigned reader);
    // The condition both readers give a transition: the input and output
    // texts against the machine's counts, the flags of the inputs element.
    static TransitionInfoBin* makeCondition(const Machine* machine, const QString& inputs,
                                            const QString& outputs, const Condition& flags,
                                            int type);

    static void readArrow(GITransition* arrow, const XmlAttributes& attributes, unsigned reader);
    static void readFunction(Interface* function, const XmlAttributes& attributes, unsigned reader);
    // timer, block, setting, path, command and table: one text each.
    static bool isCodeElement(QStringView tag);
    // Whether a machine element's reader takes a code element or a provider
    // or user function: the DOM reader inside tasks only ("block" also
    // inside the connection machine, where it is the project's global
    // types); the streaming reader inside any machine element. The writer
    // writes them where the DOM reader takes them.
    static bool takesCodeElement(QStringView tag, bool inTask, unsigned reader);
    static void readCode(Machine* machine, QStringView tag, const XmlAttributes& attributes,
                         unsigned reader);

    // The writing side: each writes the attributes of one element, in the
    // vocabulary's order, into the element the caller has just started.
    // What decides whether an attribute is written at all (the kind of
    // document, an initial state to name) comes with the element.
    struct RootOut
    {
        const Project* project = nullptr;
        // The project's own settings; board and framework not into a task
        // file.
        bool full = false;
        bool forTask = false;
    };
    static void writeRoot(XmlTextWriter& out, const RootOut& root);

    struct MachineOut
    {
        const Machine* machine = nullptr;
        int codeBits = 1;
        bool hasInitialState = false;
        int initialCode = 0;
        // initOrder and dirty: only a task in a project document.
        bool taskFields = false;
    };
    static void writeMachine(XmlTextWriter& out, const MachineOut& element);

    struct StateOut
    {
        const GState* state = nullptr;
        int code = 0;
        // vartrace: only the connection machine's nodes in a project
        // document.
        bool trace = false;
    };
    static void writeState(XmlTextWriter& out, const StateOut& element);

    struct TransitionOut
    {
        const GTransition* transition = nullptr;
        bool description = true;
    };
    static void writeTransition(XmlTextWriter& out, const TransitionOut& element);

    static void writeCondition(XmlTextWriter& out, const Condition& condition);
    static void writeArrow(XmlTextWriter& out, const GITransition& arrow);
    static void writeFunction(XmlTextWriter& out, const Interface& function);
    static void writeCode(XmlTextWriter& out, QStringView tag, const Machine& machine);
};
