#pragma once
// A test world with the services module running, its data folder in the world's temp folder.
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/services_module.h"
#include "tests/support/test_world.h"

namespace engine::test {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module->RegisterTypes();
    RunOptions options;
    options.headless = true;
    options.dataDir = world.tempDir() + "/data";
    ASSERT_TRUE(module->Start(world.engine(), options));
  }
  void TearDown() override { module->Stop(world.engine()); }

  TestWorld world{0.01};
  std::unique_ptr<EngineModule> module = CreateServicesModule();
};

}  // namespace engine::test
