#pragma once

#include <QMimeData>
#include <QString>

// The clipboard and drag payload of copied diagram objects: one document text
// of the project vocabulary under "text/corvane-task". The text travels as
// UTF-8, so names and code outside Latin-1 survive copy and paste.
class MimeMachine : public QMimeData
{
    Q_OBJECT

public:
    explicit MimeMachine(const QString& text);
    ~MimeMachine() override;

    // True for "text/corvane-task" alone (case-sensitive).
    bool hasFormat(const QString& type) const override;
    // "text/corvane-task" for index 0, a null text for any other.
    virtual QString format(int index) const;

    // The document text that a payload of this type carries; a null text
    // when the data holds none.
    static QString textOf(const QMimeData* data);
};
