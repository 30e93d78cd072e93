// Text rendered with Qt (QPainter and QFont, so families registered with QFontDatabase or a QML
// FontLoader are found). The content size is measured as soon as the text or font changes; the
// texture is rendered lazily before the next draw. Text is white in the texture and tinted by the
// sprite colour. Sizes are pixels.
#pragma once

#include "CCSprite.h"

#include <memory>
#include <string>

class QFont;
class QPainter;

namespace cocos2d {

// Text laid out by the label's owner (for example exactly as a Qt Quick Text item lays it out). The
// label asks for the size at once and paints lazily, before it is next drawn.
class CCLabelContent {
public:
    virtual ~CCLabelContent() = default;
    // The painted area in pixels; it becomes the label's content size.
    virtual CCSize pixelSize() const = 0;
    // Paints in the content's own colours onto a transparent image of pixelSize(), rounded up.
    virtual void paint(QPainter& painter) const = 0;
};

class CCLabelTTF : public CCSprite {
public:
    // dimensions: wrapping box in points (0 width = one line per text line; 0 height = the text's height);
    // the text is aligned horizontally in the box and centred vertically.
    // fontName: a family, a family + "-Bold", or a path ending in ".ttf" (loaded into QFontDatabase).
    static CCLabelTTF* labelWithString(const char* utf8Text, const CCSize& dimensions,
                                       CCTextAlignment alignment, const char* fontName, float fontSizePixels);
    static CCLabelTTF* labelWithString(const char* utf8Text, const char* fontName, float fontSizePixels);
    bool initWithString(const char* utf8Text, const CCSize& dimensions, CCTextAlignment alignment,
                        const char* fontName, float fontSizePixels);
    ~CCLabelTTF() override;

    void setString(const char* utf8Text);
    const char* getString() const { return m_string.c_str(); }
    void setFontSize(float pixels);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const CCSize& dimensions);
    CCSize getDimensions() const { return m_dimensions; }
    void setFontName(const char* fontName);
    const char* getFontName() const { return m_fontName.c_str(); }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCTextAlignment getHorizontalAlignment() const { return m_alignment; }

    // Shows content instead of the label's own string, font and box (null goes back to them). The
    // content paints its own colours: keep the label's colour white.
    void setContent(std::shared_ptr<const CCLabelContent> content);
    const CCLabelContent* getContent() const { return m_content.get(); }

    // True when a Qt font weight counts as bold (above the normal weight of the Qt in use).
    static bool isBoldWeight(int qtWeight);
    // Builds the QFont the label would use for a font name and pixel size.
    static QFont fontFor(const std::string& fontName, float pixels);

    void draw() override;
    void visit() override;

private:
    void relayout();
    void renderTexture();
    void renderTextureForThisFrame();
    std::string m_string;
    std::string m_fontName;
    float m_fontSize = 12;
    CCSize m_dimensions;
    CCTextAlignment m_alignment = CCTextAlignmentCenter;
    bool m_wrap = false;
    bool m_dirty = true;
    std::shared_ptr<const CCLabelContent> m_content;
};

} // namespace cocos2d
