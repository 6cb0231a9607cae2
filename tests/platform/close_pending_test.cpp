// The peek at a close request: it reports without taking, only once everything queued before
// the request has been taken, and the take still answers once.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/x11.h"

namespace {

TEST(HeadlessClosePending, PeeksWithoutTakingInQueueOrder) {
  HeadlessReset();
  X11_SetVideoMode(18);
  EXPECT_EQ(X11_ClosePending(), 0);
  HeadlessQueueKey('q');
  HeadlessQueueCloseRequest();
  EXPECT_EQ(X11_ClosePending(), 0) << "a key queued before the request comes first";
  EXPECT_EQ(X11_BiosKeyboard(0), 'q');
  EXPECT_EQ(X11_ClosePending(), 1);
  EXPECT_EQ(X11_ClosePending(), 1) << "the peek does not take it";
  X11_WaitEvent();  // a wait with the request pending comes back
  EXPECT_EQ(X11_ClosePending(), 1);
  EXPECT_EQ(X11_TakeCloseRequest(), 1);
  EXPECT_EQ(X11_ClosePending(), 0);
  EXPECT_EQ(X11_TakeCloseRequest(), 0);
}

}  // namespace
