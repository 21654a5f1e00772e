/*
 * Stores one board name as UTF-8 under a single fixed type. hasFormat and format both answer from
 * the same boardType constant, so they cannot name different types.
 */
#include "files/mimemachineboard.h"

namespace {
const char boardType[] = "text/corvane-board";
} // namespace

MimeMachineBoard::MimeMachineBoard(const QString& board)
{
    setData(QString::fromLatin1(boardType), board.toUtf8());
}

MimeMachineBoard::~MimeMachineBoard() = default;

bool MimeMachineBoard::hasFormat(const QString& type) const
{
    return type == QLatin1String(boardType);
}

const char* MimeMachineBoard::format(int index) const
{
    return index == 0 ? boardType : nullptr;
}
