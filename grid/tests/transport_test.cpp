#include "grid/net.h"
#include <gtest/gtest.h>
TEST(GridTransport, Placeholder) {}
