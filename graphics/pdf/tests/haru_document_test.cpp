#include "graphics/pdf/haru_document.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(HaruBuild, Placeholder) { SUCCEED(); }
