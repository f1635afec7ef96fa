// The PNG reader the tests use to look at screenshots.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
