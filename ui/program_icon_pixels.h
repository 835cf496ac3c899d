#pragma once

namespace tecloria {

// The program icon's pictures as ARGB pixels (0xAARRGGBB, not premultiplied), row by row, made
// from resources/tecloria.png and tecloria@2x.png when the program is built.
struct IconPicture {
    int width;
    int height;
    const unsigned int* pixels;
};

extern const IconPicture kIconPictures[];
extern const int kIconPictureCount;

}  // namespace tecloria
