#pragma once

#include "dialogs/optdisplaydlg.h"

#include <QColor>
#include <QDialog>
#include <QString>

class Options;

// The Display page of the options dialog. It keeps its own copies of the
// values it shows; OK takes the copies over, not the controls.
class OptDisplayDlgImpl : public QDialog, public OptDisplayDlg
{
    Q_OBJECT

public:
    explicit OptDisplayDlgImpl(QWidget* parent = nullptr);
    ~OptDisplayDlgImpl() override;

    // Shows the options' values. A connection display other than 0, 1 or 2
    // checks no radio button and is kept until the user picks one.
    void init(const Options* options);

    QString startDescriptor;
    // Nothing reads the colours; they stay invalid until a chooser answers.
    QColor gridColor;
    QColor shadowColor;
    bool tooltips = false;
    bool drawBox = false;
    int connectionShow = 0;

public slots:
    void tooltipsClicked();
    void drawBoxClicked();
    void startDescChanged(const QString& text);
    void on_rbUser_clicked();
    void on_rbProvider_clicked();
    void on_rbUserProvider_clicked();
    void connectionShowChanged();
    void chooseGridColor();
    void chooseShadowColor();
    void shadowsClicked();
};
