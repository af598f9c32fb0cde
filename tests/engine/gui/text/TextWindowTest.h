#pragma once

#include <string>

#include <gmock/gmock.h>

#include "engine/gui/text/HtmlCharacter.h"
#include "engine/gui/text/TextWindow.h"
#include "tests/support/GUI.h"

/// Has a text window at (100, 100) that is 80 by 50: ten characters wide, and not quite four lines of 13 high.
class TextWindowTest : public GUITest {
protected:
    void Show(const std::string& body) { window->SetText(FcString("<body>" + body)); }

    /// "docs/a" becomes "html:/docs/a".
    static void WritePage(const std::string& path, const std::string& body) {
        WriteFile(path + ".html", "<body>" + body);
    }

    /// A line for each that holds anything, such as "10 0:ab 20:c": its baseline, and then the x and the text of
    /// each unbroken stretch. An image is a '#'.
    static std::string Layout(const FcTextWindow& shown) {
        std::string text;
        for (const FcHtmlParagraph& paragraph : shown.Paragraphs()) {
            for (const FcHtmlLine& line : paragraph.Lines()) {
                if (!line.Empty() || line.IsHorizontalRule())
                    text += (text.empty() ? "" : "|") + std::to_string(line.YOffset()) + Stretches(line);
            }
        }
        return text;
    }
    std::string Layout() const { return Layout(*window); }

    FcTextWindow* window = Add<FcTextWindow>({100, 100, 180, 150});

private:
    static std::string Stretches(const FcHtmlLine& line) {
        std::string text = line.IsHorizontalRule() ? " rule" : "";
        int32_t end = INT32_MIN;
        for (const auto& entity : line.Entities()) {
            if (entity->Kind() == fcHtmlEntity::eKind::Other)
                continue;
            if (entity->X() != end)
                text += " " + std::to_string(entity->X()) + ":";
            const auto* character = dynamic_cast<const fcHtmlCharacter*>(entity.get());
            text += character ? character->Character() : '#';
            end = entity->X() + entity->Width();
        }
        return text;
    }
};
