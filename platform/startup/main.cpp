// Placeholder start-up; replaced by the real option handling.
#include "platform.h"

int main() { return SaverWinMain(HINSTANCE{1}, HINSTANCE{}, const_cast<LPSTR>(""), 1); }
