// stb_image's code, once for every test that reads a frame.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
