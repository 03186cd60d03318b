// The icon image that suits a size and the screen: one image of an icon that holds several, chosen by
// width and colour depth (IconChoice.h), decoded and scaled to the size asked for.
#pragma once

#include "model/IconChoice.h"

#include <QByteArray>
#include <QLabel>
#include <QPixmap>

#include <optional>

namespace quorvale::qt {

// The image of `ico` (the bytes of an .ico file) that best fits `size` pixels at `depth` bits per pixel,
// scaled to size x size. A null pixmap when no image can be chosen or decoded.
QPixmap CreateIconForDepth(const QByteArray& ico, int size, int depth);

// The same for the primary screen's colour depth, capped as CapColorDepth says for the running system.
QPixmap CreateIconForDisplay(const QByteArray& ico, int size);

// The program's own icon (an image of each of kProgramIconSizes) from the program's resources.
QByteArray ProgramIconData();

// An image control that holds an icon: it keeps the icon's ICO bytes, so that an image of another size can
// be made from them, and shows the image that fits its own size.
class TIconImage : public QLabel {
    Q_OBJECT
public:
    explicit TIconImage(QWidget* parent = nullptr);

    void SetIconData(const QByteArray& ico);
    const QByteArray& IconData() const { return FIconData; }

private:
    QByteArray FIconData;
};

}  // namespace quorvale::qt
