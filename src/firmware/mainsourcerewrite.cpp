/*
 * Turns a CubeMX main source into cvmain.c, line by line, and collects the board header text in
 * the same pass. rewrite copies each line and puts a fixed insertion after each of the four needed
 * user-code marks. When trace is on, it also adds a trace hook after the error-handler mark and
 * after the assertion mark. Include lines and HAL handle declarations go into the header text. A
 * duplicate mark stops the pass at once with that mark's number, and a missing needed mark is
 * reported after the pass. write reads Src/main.c, runs rewrite with the tick hook template and
 * writes Src/cvmain.c only when rewrite succeeded; message turns these numbers into texts.
 */
#include "firmware/mainsourcerewrite.h"

#include "codegen/sourcewriter.h"
#include "firmware/bytelines.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cctype>

namespace {

// A marker text with its two error numbers: one for finding it twice, one for never finding it; 0
// stands for no such error.
struct Mark
{
    const char* text;
    int duplicate;
    int missing;
};

// The four marks every main source needs, tested in this order on each line.
constexpr Mark neededMarks[] = {
    {"USER CODE BEGIN Includes", 9, 10},
    {"USER CODE BEGIN 0", 11, 12},
    {"USER CODE BEGIN 2", 13, 14},
    {"USER CODE END WHILE", 15, 16},
};
// Not one of the needed marks: if it is absent, rewrite only sets the warned flag and still
// produces output.
constexpr Mark errorHandlerMark{"BEGIN Error_Handler_Debug", 17, 18};
// Optional: it has no missing number, and only a second occurrence is an error.
constexpr Mark assertionMark{"USER CODE BEGIN 6", 19, 0};

// The trace message of a failed check: a length byte, the file name cut to fit the buffer
// with the line's digits and their zero, then the line as decimal digits.
QByteArray failureHook(int type, const QByteArray& file, const QByteArray& line)
{
    // The file and line arguments are pasted in as C expressions. The 115 cap is the buffer's
    // arithmetic: 1 length byte plus 115 name bytes leaves 128 - 116 = 12 bytes for snprintf,
    // which is room for "-2147483648" and its zero. The length passed to sysInfo leaves that zero
    // out.
    return "  char buf[128];\n"
           "  uint8_t len1;\n"
           "  uint8_t len2;\n"
           "  len1 =(uint8_t) (strlen(" +
           file + ") > 115 ? 115 : strlen(" + file +
           "));\n"
           "  buf[0] = len1;\n"
           "  memcpy(buf+1,file,len1);\n"
           "  snprintf(buf+len1+1, sizeof(buf)-len1-1, \"%d\", " +
           line +
           ");\n"
           "  len2 =(uint8_t) strlen(buf+len1+1);\n"
           "  sysInfo(" +
           QByteArray::number(type) + ",(uint8_t *)buf,1+len1+len2);\n";
}

// The text placed after needed mark m, taken in neededMarks order.
QByteArray insertion(int mark, const QByteArray& tickHook)
{
    switch (mark) {
    case 0:
        return "#include \"task.h\"\n#include \"string.h\"\n#include \"stdio.h\"\n";
    case 1:
        // The template's lines already end in LF; one more LF leaves an empty line after it.
        return tickHook + '\n';
    case 2:
        return "  corvane_stm_tick();\n  sysInit();\n";
    default:
        return "    sysRun();\n    corvane_stm_tick();\n";
    }
}

// Only a declaration reaches task.h: a definition there would be compiled into every task.
bool isHandleDeclaration(const QByteArray& line)
{
    // trimmed is used only to look for the final ';', so trailing blanks or a CR do not hide it;
    // the other tests use the raw line, so an indented line fails the first-letter test.
    const QByteArray trimmed = line.trimmed();
    // A line qualifies when it begins with a letter, has no '=' (no initializer) and ends in ';'.
    if (line.isEmpty() || !std::isalpha(static_cast<unsigned char>(line.at(0))) ||
        line.contains('=') || !trimmed.endsWith(';')) {
        return false;
    }
    // A line already static, extern or typedef is not declared extern again. The word must stand
    // alone, so "externalX x;" is not refused.
    for (const char* word : {"static", "extern", "typedef"}) {
        const QByteArray w(word);
        if (line.startsWith(w) && (line.size() == w.size() ||
                                   !std::isalnum(static_cast<unsigned char>(line.at(w.size()))))) {
            return false;
        }
    }
    return true;
}

} // namespace

MainSourceRewrite::Result MainSourceRewrite::rewrite(const QByteArray& mainSource, bool trace,
                                                     const QByteArray& tickHook)
{
    Result result;
    // One flag per needed mark, in neededMarks order.
    bool seen[4] = {false, false, false, false};
    bool errorHandlerSeen = false;
    bool assertionSeen = false;

    QByteArray output;
    QByteArray header;
    for (const QByteArray& line : ByteLines::split(mainSource)) {
        // Each line is copied before its insertion, so inserted text always follows the marker
        // line.
        output += line + ByteLines::endOf(line);
        // A line counts for at most one needed mark; the break skips the rest.
        for (int m = 0; m < 4; ++m) {
            if (line.contains(neededMarks[m].text)) {
                if (seen[m]) {
                    // Returns with empty output and header, so the caller has nothing partial to
                    // write.
                    result.error = neededMarks[m].duplicate;
                    return result;
                }
                seen[m] = true;
                output += insertion(m, tickHook);
                break;
            }
        }
        // The error-handler and assertion marks are tested on every line, including lines that
        // held a needed mark.
        if (line.contains(errorHandlerMark.text)) {
            if (errorHandlerSeen) {
                result.error = errorHandlerMark.duplicate;
                return result;
            }
            errorHandlerSeen = true;
            if (trace) {
                // Trace type 9, with the expressions "file" and "line" taken from the C code
                // around the mark.
                output += failureHook(9, "file", "line");
            }
        }
        if (line.contains(assertionMark.text)) {
            if (assertionSeen) {
                result.error = assertionMark.duplicate;
                return result;
            }
            assertionSeen = true;
            if (trace) {
                // Trace type 10 uses the same names, cast to the types the hook text expects.
                output += failureHook(10, "(char *)file", "(int)line");
            }
        }
        // Only lines that begin exactly with "#include " go into the header; indented ones do not.
        if (line.startsWith("#include ")) {
            header += line + ByteLines::endOf(line);
        } else if (line.contains("_HandleTypeDef") && isHandleDeclaration(line)) {
            // Example: "UART_HandleTypeDef huart2;" reaches the header as "extern
            // UART_HandleTypeDef huart2;".
            header += "extern " + line + ByteLines::endOf(line);
        }
    }
    // Missing marks are checked in neededMarks order, so the first missing one gives the error
    // number.
    for (int m = 0; m < 4; ++m) {
        if (!seen[m]) {
            result.error = neededMarks[m].missing;
            return result;
        }
    }
    result.warned = !errorHandlerSeen;
    // One more LF ends cvmain.c with an empty line.
    result.output = output + '\n';
    result.headerText = header;
    return result;
}

// Returns an empty string for any number without a text, 0 among them.
QString MainSourceRewrite::message(int number)
{
    QString text;
    switch (number) {
    case 4:
        text = tr("Error %1: do not find src/main file");
        break;
    case 7:
        text = tr("Error %1: read src/main.c error!");
        break;
    case 8:
        text = tr("Error %1: write src/cvmain.c error.");
        break;
    case 9:
        text = tr("Error %1: Find duplicate \"USER CODE BEGIN Inluces\".");
        break;
    case 10:
        text = tr("Error %1: Not find \"USER CODE BEGIN Inluces\".");
        break;
    case 11:
        text = tr("Error %1: Find duplicate \"USER CODE BEGIN 0\".");
        break;
    case 12:
        text = tr("Error %1: Not find \"USER CODE BEGIN 0\".");
        break;
    case 13:
        text = tr("Error %1: Find duplicate \"USER CODE BEGIN 2\".");
        break;
    case 14:
        text = tr("Error %1: Not find \"USER CODE BEGIN 2\".");
        break;
    case 15:
        text = tr("Error %1: Find duplicate \"USER CODE END WHILE\".");
        break;
    case 16:
        text = tr("Error %1: Not find \"USER CODE END WHILE\".");
        break;
    case 17:
        text = tr("Error %1: Find duplicate \"Error_Handler_Debug\".");
        break;
    case 18:
        text = tr("Error %1: Not find function \"_Error_Handler\".");
        break;
    case 19:
        text = tr("Error %1: Find duplicate \"USER CODE BEGIN 6\".");
        break;
    default:
        return QString();
    }
    return text.arg(number);
}

QByteArray MainSourceRewrite::tickHookText()
{
    // The template comes from the application's Qt resources; if it cannot be read, the template
    // is empty and insertion 1 is only a line feed.
    QFile file(QStringLiteral(":/images/stm.h"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    QByteArray text;
    // Each line loses one trailing CR and gets an LF, so CR LF becomes LF.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        text += line + '\n';
    }
    // The resource's last line feed starts no line.
    if (text.endsWith("\n\n")) {
        text.chop(1);
    }
    return text;
}

MainSourceRewrite::Outcome MainSourceRewrite::write(const QString& folder, bool trace)
{
    Outcome outcome;
    const QString input = folder + QStringLiteral("/Src/main.c");
    // A missing file gives error 4 before any read is tried.
    if (!QFileInfo(input).isFile()) {
        outcome.error = 4;
        return outcome;
    }
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.error = 7;
        return outcome;
    }
    // The tick hook template is read again on every call.
    const Result result = rewrite(file.readAll(), trace, tickHookText());
    outcome.error = result.error;
    outcome.warned = result.warned;
    // After a rewrite error nothing is written, written stays false and headerText stays empty.
    if (result.error != 0) {
        return outcome;
    }
    // writeWhole returns an empty text on success; any other text is the reason and turns into
    // error 8.
    outcome.writeFailure =
        SourceWriter::writeWhole(folder + QStringLiteral("/Src/cvmain.c"), result.output);
    if (!outcome.writeFailure.isEmpty()) {
        outcome.error = 8;
        return outcome;
    }
    outcome.written = true;
    // The header text is passed on only once cvmain.c is in place.
    outcome.headerText = result.headerText;
    return outcome;
}
