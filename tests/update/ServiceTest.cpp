#include <gtest/gtest.h>

#include "update/Service.h"

using namespace mirelon;

namespace {

TEST(Service, EndpointsJoinBaseAndPath) {
  EXPECT_EQ(ServiceEndpoint("https://example.org", kUpdatePath), "https://example.org/includes/update.php");
  EXPECT_EQ(ServiceEndpoint("https://example.org:8443//", kRunReportPath),
            "https://example.org:8443/includes/api_run.php");
  EXPECT_EQ(ServiceEndpoint("", kUpdatePath), "");  // without the service
  EXPECT_EQ(ServiceEndpoint("/", kUpdatePath), "");
}

TEST(Service, UrlHostFindsTheHostOfAnyAuthority) {
  EXPECT_EQ(UrlHost("https://localhost:8443/includes/update.php"), "localhost");
  EXPECT_EQ(UrlHost("https://example.org"), "example.org");
  EXPECT_EQ(UrlHost("https://[::1]:8443/x"), "::1");
  EXPECT_EQ(UrlHost("https://user:secret@example.org:1/x"), "example.org");
  EXPECT_EQ(UrlHost("https://example.org?a=b"), "example.org");
  EXPECT_EQ(UrlHost("https://[::1"), "");
  EXPECT_EQ(UrlHost(""), "");
}

TEST(Service, LoopbackHostsAreAddressesOrNamesOfThisMachineOnly) {
  EXPECT_TRUE(IsLoopbackHost("localhost"));
  EXPECT_TRUE(IsLoopbackHost("127.0.0.1"));
  EXPECT_TRUE(IsLoopbackHost("127.8.9.10"));
  EXPECT_TRUE(IsLoopbackHost("::1"));
  EXPECT_TRUE(IsLoopbackHost("::ffff:127.0.0.1"));
  // Literal addresses: nothing is sent anywhere to judge them.
  EXPECT_FALSE(IsLoopbackHost("10.1.2.3"));
  EXPECT_FALSE(IsLoopbackHost("128.0.0.1"));
  EXPECT_FALSE(IsLoopbackHost("::2"));
  EXPECT_FALSE(IsLoopbackHost(""));
}

TEST(Service, AServiceOnThisMachineIsAlwaysReachable) {
  EXPECT_TRUE(IsConnected("https://localhost:1"));
  EXPECT_TRUE(IsConnected("https://[::1]:1/x"));
  // Elsewhere, the interfaces decide.
  EXPECT_EQ(IsConnected("https://10.1.2.3"), HasNetworkInterface());
  EXPECT_EQ(IsConnected(""), HasNetworkInterface());
}

}  // namespace
