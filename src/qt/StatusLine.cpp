/*
 * Draws a label's text on one line, shortened to the contents width anew at each paint, so that
 * text() keeps the whole string and a wider window shows more.
 */
#include "qt/StatusLine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace quorvale::qt {

QString TStatusLine::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TStatusLine::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

}  // namespace quorvale::qt
