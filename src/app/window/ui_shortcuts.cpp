/*
 * Finds the button a key press or a loss of focus should act on, by splitting object and picture
 * names into lower-case words and scanning the widget list from its end for a pressable match.
 */
#include "app/window/ui_shortcuts.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace rl::app {
namespace {

// Compares whole words, so "no" matches "button_no" but not "snow"; `words` must be lower case, as
// nameWords() returns them.
bool hasWord(const Button& button, std::initializer_list<std::string_view> words) {
    for (const std::string& name : {button.gameObject().name(), button.sprite.name})
        for (const std::string& w : nameWords(name))
            if (std::find(words.begin(), words.end(), w) != words.end()) return true;
    return false;
}

Button* topmost(const std::vector<WidgetItem>& items, std::initializer_list<std::string_view> words) {
    // The last match in the list wins, whatever the order of `words`; null when nothing matches.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The cast below relies on this check.
        if (it->kind != WidgetKind::Button) continue;
        auto* button = static_cast<Button*>(it->component);
        if (button->pressable() && hasWord(*button, words)) return button;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> nameWords(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The cctype functions are undefined for negative char values, hence the unsigned cast.
        const auto c = static_cast<unsigned char>(name[i]);
        if (!std::isalpha(c)) {
            flush();
            continue;
        }
        // A capital starts a word unless it follows another capital ("NOSButton": "nos", "button").
        const bool upper = std::isupper(c);
        const bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
        const bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
        // In "NOSButton" the B follows a capital but precedes a lower-case u, so "nos" ends there.
        if (upper && (!prevUpper || nextLower)) flush();
        word.push_back(static_cast<char>(std::tolower(c)));
    }
    // The last word has no separator after it to end it.
    flush();
    return words;
}

Button* escapeTarget(const std::vector<WidgetItem>& items) {
    return topmost(items, {"pause", "resume", "back", "close", "cross", "no"});
}

Button* pauseTarget(const std::vector<WidgetItem>& items) { return topmost(items, {"pause"}); }

}  // namespace rl::app
