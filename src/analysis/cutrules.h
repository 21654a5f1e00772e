#pragma once

#include <QString>

// Where the text of a recognised declaration ends once what follows it is taken along.
// Each rule starts at the end of the declaration's extent (a character index into the
// text) and returns the index just past the last character cut; blanks are " " and "\t".

// A function definition: blanks, then one line break and one more directly after it.
int functionCutEnd(const QString& text, int end);
// A data object: up to and including the first ";", up to two line breaks, then as a
// function.
int dataCutEnd(const QString& text, int end);
// A constant "= <digits>;": the farther of the two scans, so ";" and the line break go.
int idCutEnd(const QString& text, int end);
// A statement: the farther of "white space up to a ';' with two line breaks" and "blanks
// and ';' up to a line break with two more".
int statementCutEnd(const QString& text, int end);
