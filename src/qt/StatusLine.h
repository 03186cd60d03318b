// The main window's status line.
#pragma once

#include <QLabel>
#include <QString>

class QPaintEvent;

namespace quorvale::qt {

// The status line: one line, and a text longer than the line ends in "..." where the line ends (the
// whole text is its tooltip).
class TStatusLine : public QLabel {
public:
    using QLabel::QLabel;
    // The text as the line shows it at its width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvale::qt
