// Answers command-line questions from a list, first to last, as a user at
// the prompt would; once the list is used up every question is cancelled.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/editor.h"

namespace test_support {

struct ScriptedInput : cad::CommandInput {
    std::vector<std::string> tokens;
    // Runs at every question, before it is answered, so that a test can look
    // at the screen while the user is asked.
    std::function<void()> onAsk;

    bool nextToken(std::string_view, std::string& token) override {
        if (onAsk) onAsk();
        if (tokens.empty()) return false;
        token = tokens.front();
        tokens.erase(tokens.begin());
        return true;
    }
};

}  // namespace test_support
