// Sprite compositing into the back buffer, and presentation of its regions.
// Coordinates are picture coordinates (y downwards from the top row); a width
// or height below 1 stands for the whole source.
#pragma once

#include <cstdint>

#include "anim/dib_image.h"
#include "platform.h"

// Copies the source region into the destination at (destX, destY), clipped
// to the destination. A key of 0 or more makes its low 8 bits transparent;
// a negative key copies every pixel.
void BlitDib(const DibImage& source, DibImage& destination, int16_t destX, int16_t destY,
             int16_t sourceX, int16_t sourceY, int16_t width, int16_t height, int16_t key);

// Writes the fill value into the destination wherever the mask's pixel is not
// the key (both low 8 bits), clipped like BlitDib.
void FillDibMask(const DibImage& mask, DibImage& destination, int16_t destX, int16_t destY,
                 int16_t fillValue, int16_t key, int16_t sourceX, int16_t sourceY, int16_t width,
                 int16_t height);

// Hands a region of the image to the display, 1:1. The destination is in the
// context's (top-down) coordinates; the source y counts upward from the
// picture's bottom edge, as for every bottom-up bitmap.
void PresentDib(const DibImage& image, HDC dc, int16_t destX, int16_t destY, int16_t destWidth,
                int16_t destHeight, int16_t sourceX, int16_t sourceY, int16_t sourceWidth,
                int16_t sourceHeight);
