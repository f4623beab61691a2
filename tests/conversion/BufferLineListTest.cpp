#include "conversion/BufferLineList.h"
#include "LineListContract.h"

namespace kerbo::testing {
namespace {

struct BufferProvider {
    LineList& List() { return list; }
    BufferLineList list;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Buffer, LineListContract, ::testing::Types<BufferProvider>);

TEST(BufferLineList, AddKeepsTheIndexInStepWithTheText)
{
    // Adds onto texts left by SetText and by earlier Adds: every Get must
    // still find its line after the seam.
    BufferLineList list;
    list.SetText("kopf\nmitte");
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(list.GetText(), "kopf\r\nmitte\r\na\r\nb");
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.Get(0), "kopf");
    EXPECT_EQ(list.Get(1), "mitte");
    EXPECT_EQ(list.Get(2), "a");
    EXPECT_EQ(list.Get(3), "b");
}

} // namespace
} // namespace kerbo::testing
