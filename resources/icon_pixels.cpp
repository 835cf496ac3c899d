// Build tool: writes the program icon's pictures as C++ arrays of ARGB pixels, so that the
// program makes its icon without an image reader (the first image read looks through every
// image format plug-in installed, a noticeable part of the program's start).
//   icon_pixels OUTPUT.cpp PICTURE.png [PICTURE.png ...]

#include <QByteArray>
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
    QString table;
    for (int i = 0; i < pictures; ++i) {
        const QImage image =
            QImage(QString::fromLocal8Bit(argv[i + 2])).convertToFormat(QImage::Format_ARGB32);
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
        table += QStringLiteral("    {%1, %2, kPixels%3},\n")
                     .arg(image.width())
                     .arg(image.height())
                     .arg(i);
    }
    out << "const IconPicture kIconPictures[] = {\n" << table;
    out << "};\nconst int kIconPictureCount = " << pictures << ";\n\n}  // namespace tecloria\n";
    out.flush();

    const QByteArray bytes = text.toUtf8();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
