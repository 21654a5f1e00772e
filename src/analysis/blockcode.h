#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A range of characters [first, second) of a text.
using CutRange = QPair<int, int>;

// The task's block: the text with the ranges cut out (overlapping and repeated ranges
// count once), in normal form.
QString blockCode(const QString& text, QList<CutRange> ranges);

// The normal form of a block: lines of blanks only become empty, no empty line at the
// start or the end, never two in a row, and a final line break unless the block is empty.
// A line after one that ends with a backslash (blanks after it aside) stays, empty or not:
// the line before would run into the next one. A block in normal form comes back unchanged.
QString normalBlock(const QString& block);
