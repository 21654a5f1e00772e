#pragma once

#include <QMap>
#include <QString>

// The slot functions defined in a task's text, by key ("slo" and the rest of
// the name): a definition of the form "<words> ...slo<name>(<params>) {" that
// starts on a line of its own. The prototype runs from the line break before
// the head to its closing parenthesis; a later definition of a key replaces
// an earlier one. Prototypes without a body and heads with "*" before the
// name are not taken.
QMap<QString, QString> slotPrototypes(const QString& text);

// Every prototype in key order, each followed by ";\n".
QString slotPrototypesText(const QMap<QString, QString>& prototypes);

// The task.h a text is checked against: the project's handle declarations,
// "\n" and the text's slot prototypes, inside the kernel interface. It is
// handed to libclang in memory; the generated task.h on disk stays whole.
QString partialTaskHeader(const QString& handleDeclarations, const QString& text);
