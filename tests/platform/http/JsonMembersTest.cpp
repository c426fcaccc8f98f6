// Members of a JSON answer found by name at any depth.
#include "platform/http/JsonMembers.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

TEST(JsonMembers, FoundByNameAtAnyDepthOuterFirst)
{
    const QJsonObject answer = QJsonDocument::fromJson(R"({"Result":{"Details":[{"userid":"inner"}],"UserId":"outer",
        "TokenPair":{"PartnerToken":"tn=a_b%c"}},"Successful":true})").object();
    ASSERT_FALSE(answer.isEmpty());
    EXPECT_EQ(http::FindJsonMember(answer, QStringLiteral("USERID"))->toString(), QStringLiteral("outer"));
    EXPECT_EQ(http::FindJsonMember(answer, QStringLiteral("PartnerToken"))->toString(), QStringLiteral("tn=a_b%c"));
    EXPECT_TRUE(http::FindJsonMember(answer, QStringLiteral("Successful"))->toBool());
    EXPECT_FALSE(http::FindJsonMember(answer, QStringLiteral("Missing")).has_value());
    EXPECT_FALSE(http::FindJsonMember(QJsonValue(QStringLiteral("text")), QStringLiteral("x")).has_value());
}

} // namespace
