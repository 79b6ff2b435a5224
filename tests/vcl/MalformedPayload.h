// Feeds a stored image payload that must be refused and checks the refusal:
// EInvalidGraphic when the image file inside is bad, EReadError when the
// payload around it is.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <brix/base/SysUtils.h>

#include "GraphicsTestFiles.h"

namespace graphics_test {

template <class Target>
void ExpectMalformedPayload(Target& Reader, const Bytes& Payload, bool InvalidGraphic,
                            const std::string& Message) {
  try {
    Reader.ReadDataBytes(Payload);
    ADD_FAILURE() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_FALSE(InvalidGraphic);
    EXPECT_NE(e.Message().find(Message), std::string::npos) << e.Message();
  } catch (const EInvalidGraphic& e) {
    EXPECT_TRUE(InvalidGraphic);
    EXPECT_NE(e.Message().find(Message), std::string::npos) << e.Message();
  }
}

}  // namespace graphics_test
