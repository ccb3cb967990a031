// SPDX-License-Identifier: MIT
#include "RequestTarget.h"

#include <gtest/gtest.h>

#include <ostream>

namespace portolan {

struct Redirection
{
    const char *name;
    std::string location;
    std::string url; // empty: it is not followed
    bool isLocal = true;
};

static void PrintTo(const Redirection &redirection, std::ostream *out)
{
    *out << redirection.name;
}

class TargetRedirected : public testing::TestWithParam<Redirection>
{};

TEST_P(TargetRedirected, LeadsTo)
{
    const auto start = RequestTarget(3000).redirected("/app/index?x=1");
    ASSERT_TRUE(start);
    ASSERT_EQ(start->url(), "http://127.0.0.1:3000/app/index?x=1");
    const auto target = start->redirected(GetParam().location);
    ASSERT_EQ(target.has_value(), !GetParam().url.empty());
    if (!target)
        return;
    EXPECT_EQ(target->url(), GetParam().url);
    EXPECT_EQ(target->isLocal(), GetParam().isLocal);
}

INSTANTIATE_TEST_SUITE_P(
    Local, TargetRedirected,
    testing::Values(Redirection{"Path", "/login", "http://127.0.0.1:3000/login"},
                    Redirection{"RelativePath", "login", "http://127.0.0.1:3000/app/login"},
                    Redirection{"ParentFolder", "../up", "http://127.0.0.1:3000/up"},
                    Redirection{"AboveTheRoot", "../../../up", "http://127.0.0.1:3000/up"},
                    Redirection{"Query", "?y=2", "http://127.0.0.1:3000/app/index?y=2"},
                    Redirection{"Localhost", "http://LocalHost:4000/x", "http://localhost:4000/x"},
                    Redirection{"LocalhostWithoutPort", "http://localhost", "http://localhost/"},
                    Redirection{"IPv6Loopback", "http://[0:0::1]:4000/x", "http://[::1]:4000/x"},
                    Redirection{"AnotherPort", "http://127.0.0.1:4000/x", "http://127.0.0.1:4000/x"},
                    Redirection{"NoPort", "http://127.0.0.1/x", "http://127.0.0.1/x"},
                    Redirection{"DefaultPort", "http://127.0.0.1:80/x", "http://127.0.0.1/x"},
                    Redirection{"NoPath", "http://127.0.0.1:4000", "http://127.0.0.1:4000/"},
                    Redirection{"OnlyAQuery", "http://127.0.0.1:4000?a=b", "http://127.0.0.1:4000/?a=b"},
                    Redirection{"SameScheme", "//127.0.0.1:4000/x", "http://127.0.0.1:4000/x"},
                    Redirection{"CapitalScheme", "HTTP://127.0.0.1:4000/", "http://127.0.0.1:4000/"},
                    Redirection{"Fragment", "/a#b", "http://127.0.0.1:3000/a"},
                    Redirection{"Credentials", "http://me:secret@127.0.0.1:4000/", "http://127.0.0.1:4000/"},
                    Redirection{"Space", "/a b", "http://127.0.0.1:3000/a%20b"},
                    Redirection{"NoAscii", "/\xc3\xa4", "http://127.0.0.1:3000/%C3%A4"},
                    Redirection{"EncodedLineEnd", "/a%0d%0aX: 1", "http://127.0.0.1:3000/a%0D%0AX:%201"}),
    [](const auto &row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Elsewhere, TargetRedirected,
    testing::Values(Redirection{"ANameBelowLocalhost", "http://a.localhost:3000/", "http://a.localhost:3000/",
                                false},
                    Redirection{"Tls", "https://127.0.0.1:3443/", "https://127.0.0.1:3443/", false},
                    Redirection{"AnotherHost", "//example.invalid/x", "http://example.invalid/x", false},
                    Redirection{"IPv6", "http://[::2]:3000/", "http://[::2]:3000/", false},
                    Redirection{"CredentialsAndFragment", "https://me:secret@example.invalid/x#y",
                                "https://example.invalid/x", false}),
    [](const auto &row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Nowhere, TargetRedirected,
    testing::Values(Redirection{"Ftp", "ftp://127.0.0.1/", ""},
                    Redirection{"File", "file:///etc/hostname", ""},
                    Redirection{"UnknownScheme", "vscode://open", ""}, Redirection{"Mail", "mailto:me", ""},
                    Redirection{"NoHost", "http:///x", ""}, Redirection{"NoAddress", "http://:::/", ""},
                    Redirection{"PortTooLarge", "http://127.0.0.1:99999/", ""},
                    Redirection{"CarriageReturn", "/a\rX-Odd: 1", ""},
                    Redirection{"Nul", std::string("/a\0b", 4), ""}, Redirection{"Escape", "/a\x1b[0m", ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(RequestTarget, StartsAtTheRootOfAPort)
{
    const RequestTarget target(5173);
    EXPECT_TRUE(target.isLocal());
    EXPECT_EQ(target.port(), 5173);
    EXPECT_EQ(target.path(), "/");
    EXPECT_EQ(target.url(), "http://127.0.0.1:5173/");
}

TEST(RequestTarget, LeavesOutTheDefaultPort)
{
    EXPECT_EQ(RequestTarget(5173).hostAndPort(), "127.0.0.1:5173");
    EXPECT_EQ(RequestTarget(80).hostAndPort(), "127.0.0.1");
    EXPECT_EQ(RequestTarget(80).redirected("/x")->url(), "http://127.0.0.1/x");
}

TEST(RequestTarget, SaysWhatAnOffHostRequestNeeds)
{
    const auto target = RequestTarget(3000).redirected("https://me@[::2]?x=1#y");
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->isTls());
    EXPECT_FALSE(target->isLocal());
    EXPECT_EQ(target->host(), "[::2]");
    EXPECT_EQ(target->port(), 443);
    EXPECT_EQ(target->hostAndPort(), "[::2]");
    EXPECT_EQ(target->path(), "/?x=1");
    EXPECT_EQ(target->redirected("http://example.invalid:443/")->hostAndPort(), "example.invalid:443");
    EXPECT_EQ(target->redirected("//\xc3\xa4.invalid/")->hostAndPort(), "xn--4ca.invalid");
}

TEST(RequestTarget, ComesBackFromAnotherHost)
{
    const auto away = RequestTarget(3000).redirected("https://example.invalid/a/b");
    ASSERT_TRUE(away);
    EXPECT_FALSE(away->isLocal());
    const auto onwards = away->redirected("c");
    ASSERT_TRUE(onwards);
    EXPECT_EQ(onwards->url(), "https://example.invalid/a/c");
    const auto back = onwards->redirected("http://127.0.0.1:3000/d");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isLocal());
    EXPECT_EQ(back->port(), 3000);
    EXPECT_EQ(back->path(), "/d");
}

} // namespace portolan
