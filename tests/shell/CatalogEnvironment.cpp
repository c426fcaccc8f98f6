// The tests of this folder see the delivered database whole, as the program does after its start.
#include "shell/DeliveredTables.h"
#include <gtest/gtest.h>

namespace {
struct DeliveredTables : ::testing::Environment {
    void SetUp() override { shell::InstallDeliveredTables(); }
};
const auto* const kDeliveredTables = ::testing::AddGlobalTestEnvironment(new DeliveredTables);
} // namespace
