#include <ui/program_icon.h>
#include <ui/program_icon_pixels.h>

#include <QImage>
#include <QPixmap>

namespace tecloria {

QIcon ProgramIcon() {
    QIcon icon;
    for (int i = 0; i < kIconPictureCount; ++i) {
        const IconPicture& picture = kIconPictures[i];
        const QImage image(reinterpret_cast<const uchar*>(picture.pixels), picture.width,
                           picture.height, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));  // a copy: the pixels stay as they are
    }
    return icon;
}

}  // namespace tecloria
