// Members of a JSON answer read at their path: exact names, objects only, typed.
#include "platform/http/JsonMembers.h"
#include <gtest/gtest.h>

namespace {

TEST(JsonMembers, OnlyTheMemberAtThePathIsFoundAndOnlyWithItsType)
{
    const std::optional<QJsonObject> answer = http::JsonObjectOf(QStringLiteral(
        R"({"Details":[{"Successful":true}],"Result":{"Successful":false,"Text":"true","Flag":"true","None":null,
            "Inner":{"Details":[{"Record":1,"Successful":true}]},"TokenPair":{"PartnerToken":"tn=a_b%c"}}})"));
    ASSERT_TRUE(answer.has_value());
    const QJsonObject& a = *answer;

    // The path's own member, not one of the same name elsewhere (in a list, or one level down).
    EXPECT_EQ(http::JsonBoolAt(a, u"Result.Successful"), false);
    EXPECT_EQ(http::JsonBoolAt(a, u"Result.Inner.Successful"), std::nullopt);
    EXPECT_EQ(http::JsonBoolAt(a, u"Successful"), std::nullopt);
    EXPECT_EQ(http::JsonTextAt(a, u"Result.TokenPair.PartnerToken"), QStringLiteral("tn=a_b%c"));
    // Names are matched exactly; an empty path, a step through a list or a text finds nothing.
    EXPECT_EQ(http::JsonBoolAt(a, u"result.successful"), std::nullopt);
    EXPECT_EQ(http::JsonMemberAt(a, u""), std::nullopt);
    EXPECT_EQ(http::JsonMemberAt(a, u"Details.Successful"), std::nullopt);
    EXPECT_EQ(http::JsonMemberAt(a, u"Result.Text.Length"), std::nullopt);
    EXPECT_EQ(http::JsonMemberAt(a, u"Result."), std::nullopt);
    // Another type is not the member asked for: a "true" text is no true, a null no text.
    EXPECT_EQ(http::JsonBoolAt(a, u"Result.Flag"), std::nullopt);
    EXPECT_EQ(http::JsonTextAt(a, u"Result.Flag"), QStringLiteral("true"));
    EXPECT_EQ(http::JsonTextAt(a, u"Result.None"), std::nullopt);
    ASSERT_TRUE(http::JsonMemberAt(a, u"Result.None").has_value());
    EXPECT_TRUE(http::JsonMemberAt(a, u"Result.None")->isNull());
    EXPECT_EQ(http::JsonObjectAt(a, u"Result.Successful"), std::nullopt);
    EXPECT_TRUE(http::JsonObjectAt(a, u"Result.Inner").has_value());
    // A member that may be left out: null or missing is the empty text, another type is none.
    EXPECT_EQ(http::JsonOptionalTextAt(a, u"Result.Text"), QStringLiteral("true"));
    EXPECT_EQ(http::JsonOptionalTextAt(a, u"Result.None"), QString());
    EXPECT_EQ(http::JsonOptionalTextAt(a, u"Result.Missing"), QString());
    EXPECT_EQ(http::JsonOptionalTextAt(a, u"Result.Successful"), std::nullopt);
    EXPECT_EQ(http::JsonOptionalTextAt(a, u"Result.Inner"), std::nullopt);
}

TEST(JsonMembers, OnlyAJsonObjectIsAnAnswer)
{
    for (const char* text : {"", "not json", "[1,2]", "\"text\"", "true", "{\"a\":", "<html></html>"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(http::JsonObjectOf(QString::fromUtf8(text)).has_value());
    }
    EXPECT_TRUE(http::JsonObjectOf(QStringLiteral("{}")).has_value());
    EXPECT_TRUE(http::JsonObjectOf(QStringLiteral("{}"))->isEmpty());
}

} // namespace
