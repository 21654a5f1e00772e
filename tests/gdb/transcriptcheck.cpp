/*
 * Checks a GDB machine-interface transcript against the command lines that produced it, and
 * gathers readable failures rather than stopping at the first. checkTranscript first maps each
 * command's leading token to the rest of its line. It then reads the transcript line by line
 * through MiRecord::read, keeping the result for each token and noting whether any *stopped record
 * had reason breakpoint-hit. A second pass over the tokens checks that each was answered and,
 * depending on the command text, that the answer holds the fields the session reads. A last pass
 * compares the two highest-numbered $pc evaluations.
 */
#include "transcriptcheck.h"

#include "gdb/mirecord.h"

#include <QHash>

#include <algorithm>

namespace {

// Latin-1 maps each byte to one character, so any transcript bytes can go into a failure message
// without a decoding step.
QString latin(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

// A list of values, or a value's children.
template <typename Values> int nonEmptyData(const Values& values)
{
    // Only entries whose data is not empty are counted: data "r0", "" and "r1" count 2, so blank
    // entries do not make up an expected total.
    int count = 0;
    for (const MiValue& value : values)
        count += value.data().isEmpty() ? 0 : 1;
    return count;
}

} // namespace

QByteArrayList transcriptLines(const QByteArray& transcript)
{
    // Splitting "a\nb\n" gives "a", "b" and an empty last piece, which is dropped; blank lines
    // inside the transcript stay and reach MiRecord::read.
    QByteArrayList lines = transcript.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A line ended by CR LF also loses its carriage return, so parsing sees the same bytes for
    // either line end.
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

QStringList checkTranscript(const QByteArray& transcript, const QByteArrayList& commands)
{
    QStringList failures;
    // The command each token names, without its token.
    QHash<int, QByteArray> sent;
    for (const QByteArray& command : commands) {
        if (command.isEmpty())
            continue;
        // The leading decimal digits are the token: "12-exec-continue" gives 12 and
        // "-exec-continue". A line without digits gives an empty token that toInt reads as 0, and
        // a repeated token keeps only its last command.
        int digits = 0;
        while (digits < command.size() && command.at(digits) >= '0' && command.at(digits) <= '9')
            ++digits;
        sent.insert(command.left(digits).toInt(), command.mid(digits));
    }

    QHash<int, MiResponse> answers;
    bool breakpointHit = false;
    for (const QByteArray& line : transcriptLines(transcript)) {
        const MiRecord record = MiRecord::read(line);
        switch (record.kind) {
        case MiRecord::Unrecognised:
            failures << QStringLiteral("unrecognised record: ") + latin(line);
            break;
        case MiRecord::Result:
            // A result must carry a token that was written and may appear only once per token;
            // either failure is reported, and the result is then stored in answers.
            if (!sent.contains(record.response.token))
                failures << QStringLiteral("result for no command sent: ") + latin(line);
            else if (answers.contains(record.response.token))
                failures << QStringLiteral("second result for one command: ") + latin(line);
            answers.insert(record.response.token, record.response);
            break;
        case MiRecord::Async:
            // Only a *stopped record whose reason is exactly breakpoint-hit satisfies the check
            // after the loop; other stops leave the flag alone.
            if (record.asyncClass == "stopped") {
                for (const MiValue& result : record.results) {
                    if (result.name() == "reason" && result.data() == "breakpoint-hit")
                        breakpointHit = true;
                }
            }
            break;
        default:
            break;
        }
    }
    if (!breakpointHit)
        failures << QStringLiteral("no *stopped with reason=\"breakpoint-hit\"");

    // Every command answered; the answers the session reads hold their fields.
    bool mixedDisassembly = false;
    bool changelist = false;
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
        // An unanswered command is reported once, and its field checks are skipped because there
        // is no answer to look into.
        if (!answers.contains(it.key())) {
            failures << QStringLiteral("no result for %1%2").arg(it.key()).arg(latin(it.value()));
            continue;
        }
        const MiResponse& answer = answers.value(it.key());
        const QByteArray& command = it.value();
        QList<MiValue> found;
        // Commands are told apart by their text without the token: by exact match for the register
        // lists, and by prefix for those that carry arguments.
        if (command == "-data-list-register-names") {
            const int names = nonEmptyData(answer.data.find("register-names"));
            if (names != 17)
                failures << QStringLiteral("%1 register names, not 17").arg(names);
        } else if (command == "-data-list-register-values x") {
            answer.data.findAll("value", found);
            if (nonEmptyData(found) != 17)
                failures << QStringLiteral("%1 register values, not 17").arg(nonEmptyData(found));
        } else if (command.startsWith("-data-disassemble")) {
            // The mixed check passes if any one src_and_asm_line, in any disassembly answer, has
            // both instructions and a non-empty fullname.
            answer.data.findAll("src_and_asm_line", found);
            for (const MiValue& line : found) {
                if (!line.findBelow("line_asm_insn").isEmpty() &&
                    !line.findBelow("fullname").data().isEmpty())
                    mixedDisassembly = true;
            }
        } else if (command.startsWith("-break-insert")) {
            const MiValue breakpoint = answer.data.find("bkpt");
            if (breakpoint.find("fullname").data().isEmpty() ||
                breakpoint.find("line").data().isEmpty())
                failures << QStringLiteral("bkpt without fullname and line");
        } else if (command.startsWith("-var-update")) {
            // Once any -var-update answer holds a list-valued changelist, the flag stays set.
            changelist = changelist || answer.data.find("changelist").kind() == MiValue::List;
        } else if (command.startsWith("-var-create")) {
            if (answer.data.find("name").data().isEmpty())
                failures << QStringLiteral("-var-create without a name");
        } else if (command == "-target-select" || command.startsWith("-target-select ")) {
            if (answer.resultClass != MiConnected)
                failures << QStringLiteral("-target-select not connected");
        } else if (command == "-gdb-exit") {
            if (answer.resultClass != MiExit)
                failures << QStringLiteral("-gdb-exit not answered by exit");
        }
    }
    if (!mixedDisassembly)
        failures << QStringLiteral("no src_and_asm_line with line_asm_insn and fullname");
    if (!changelist)
        failures << QStringLiteral("no changelist");

    // $pc after the second continue is refused while the target runs, and read after the
    // interrupt.
    QList<int> pcTokens;
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
        if (it.value() == "-data-evaluate-expression $pc")
            pcTokens << it.key();
    }
    // The hash gives tokens in no fixed order, and sorting makes the last two the two latest $pc
    // commands. For example, tokens 9, 4 and 14 make 14 the answer after the interrupt and 9 the
    // one while running.
    std::sort(pcTokens.begin(), pcTokens.end());
    if (pcTokens.size() < 2) {
        failures << QStringLiteral("fewer than two $pc commands");
    } else {
        const MiResponse running = answers.value(pcTokens.at(pcTokens.size() - 2));
        const MiResponse stopped = answers.value(pcTokens.last());
        if (running.resultClass != MiError || running.data.find("msg").data().isEmpty())
            failures << QStringLiteral("$pc while running is no error with a message");
        if (stopped.resultClass != MiDone || stopped.data.find("value").data().isEmpty())
            failures << QStringLiteral("$pc after the interrupt has no value");
    }
    return failures;
}
