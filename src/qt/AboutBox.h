// The About box: the program's icon, its name in large bold type, a version line, a copyright line and an
// OK button, in a small fixed dialog.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace quorvale::qt {

class TIconImage;

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);

    TIconImage* IconImage;
    QLabel* ProgramLabel;
    QLabel* CopyrightLabel;
    QLabel* VersionLabel;
    QPushButton* OKButton;
    QFrame* Bevel1;
};

// The About box with its texts and icon set, not yet shown: the caption, the three label texts, and the
// image of `icon` (ICO bytes) that fits 32 pixels on this screen. A copyright text with a carriage return
// gets a label 8 pixels higher up and 16 pixels taller.
std::unique_ptr<TInfoForm> CreateInfoForm(const QString& caption, const QString& program, const QString& version,
                                          const QString& copyright, const QByteArray& icon);

// Shows that box modally and frees it once it is closed (OK, Enter, Escape or the close box alike).
void ShowInfoForm(const QString& caption, const QString& program, const QString& version, const QString& copyright,
                  const QByteArray& icon);

}  // namespace quorvale::qt
