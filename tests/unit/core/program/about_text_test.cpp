// about_text_test.cpp -- how the About box's link shows the maker's address.
#include "about_text.h"

#include <gtest/gtest.h>

namespace pebblon {
namespace {

TEST(AboutTextTest, LinkCaptionIsTheAddressWithoutSchemeOrTrailingSlash) {
  EXPECT_EQ(WebAddressCaption("https://www.quillfen.example/"), "www.quillfen.example");
  EXPECT_EQ(WebAddressCaption("http://example.org/pebblon"), "example.org/pebblon");
  EXPECT_EQ(WebAddressCaption("www.example.org"), "www.example.org");
  EXPECT_EQ(WebAddressCaption(MakerWebAddress), "www.quillfen.example");
}

}  // namespace
}  // namespace pebblon
