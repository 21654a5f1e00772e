#pragma once

#include <QMimeData>
#include <QString>

// The drag payload of one board name under "text/corvane-board". The name
// travels as UTF-8, so a board named outside ASCII arrives whole.
class MimeMachineBoard : public QMimeData
{
    Q_OBJECT

public:
    explicit MimeMachineBoard(const QString& board);
    ~MimeMachineBoard() override;

    // True for "text/corvane-board" alone (case-sensitive).
    bool hasFormat(const QString& type) const override;
    // "text/corvane-board" for index 0, null for any other.
    virtual const char* format(int index) const;
};
