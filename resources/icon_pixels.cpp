// Build tool: writes the program icon's pictures as C++ arrays of ARGB pixels, so that the
// program makes its icon without an image reader (the first image read looks through every
// image format plug-in installed, a noticeable part of the program's start).
//   icon_pixels OUTPUT.cpp PICTURE.png [PICTURE.png ...]

#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp PICTURE.png...\n", argv[0]);
        return 2;
    }
    QString text;
    QTextStream out(&text);
    out << "// Made by icon_pixels from the program icon's pictures; not to be edited.\n"
           "#include <ui/program_icon_pixels.h>\n\n"
           "namespace tecloria {\n\n";
    const int pictures = argc - 2;
    for (int i = 0; i < pictures; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i + 2]);
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[i + 2]);
            return 1;
        }
        out << "static const unsigned int kPixels" << i << "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const unsigned int*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((y * image.width() + x) % 8 == 0) out << "\n   ";
                out << " 0x" << QString::number(row[x], 16).rightJustified(8, QLatin1Char('0'))
                    << ',';
            }
        }
        out << "\n};\n\n";
    }
    out << "const IconPicture kIconPictures[] = {\n";
    for (int i = 0; i < pictures; ++i) {
        const QImage image(QString::fromLocal8Bit(argv[i + 2]));
        out << "    {" << image.width() << ", " << image.height() << ", kPixels" << i << "},\n";
    }
    out << "};\nconst int kIconPictureCount = " << pictures << ";\n\n}  // namespace tecloria\n";
    out.flush();

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.toUtf8()) != text.toUtf8().size()) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
