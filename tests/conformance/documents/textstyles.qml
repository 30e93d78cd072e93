// Texts: justified lines, hinting, no antialiasing, styled texts elided in the middle, at the left and at
// their box's height, an outlined rich text, a sunken underlined styled text, spacing and small capitals
// struck through, an overline, underlines, strike-outs and overlines over glyphs of several sizes.
import QtQuick 2.15
Rectangle { width: 240; height: 180; color: "#102030"
    Text { x: 5; y: 5; width: 110; color: "white"; font.pixelSize: 12; wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignJustify; text: "Justified text spreads its words over the whole line width" }
    Text { x: 125; y: 5; color: "white"; font.pixelSize: 13; font.hintingPreference: Font.PreferFullHinting
        renderType: Text.NativeRendering; text: "Full hinting" }
    Text { x: 125; y: 25; color: "white"; font.pixelSize: 13; antialiasing: false; text: "No antialiasing" }
    Text { x: 5; y: 60; width: 100; color: "white"; font.pixelSize: 12; elide: Text.ElideMiddle
        text: "<b>Middle</b> of a styled text elided" }
    Text { x: 125; y: 60; width: 100; color: "white"; font.pixelSize: 12; elide: Text.ElideLeft
        text: "<i>Left</i> of a styled text elided" }
    Text { x: 5; y: 80; color: "white"; font.pixelSize: 16; style: Text.Outline; styleColor: "#ff0000"
        textFormat: Text.RichText; text: "<b>Rich</b> outline" }
    Text { x: 125; y: 80; color: "white"; font.pixelSize: 16; style: Text.Sunken; styleColor: "#00ff00"
        text: "<u>Styled</u> sunken" }
    Text { x: 5; y: 105; width: 110; height: 40; color: "white"; font.pixelSize: 12; wrapMode: Text.WordWrap
        elide: Text.ElideRight; lineHeight: 1.3; text: "<b>Styled</b> text that elides at the height of its box" }
    Text { x: 125; y: 105; color: "white"; font.pixelSize: 12; font.wordSpacing: 6; font.letterSpacing: 1.5
        font.capitalization: Font.SmallCaps; text: "<s>Small</s> caps" }
    Text { x: 125; y: 125; color: "white"; font.pixelSize: 12; font.overline: true; text: "Over <b>line</b>" }
    Text { x: 5; y: 135; color: "white"; font.pixelSize: 11
        text: "<u>low <font size='5'>and</font> high</u> <font size='5'><s>struck</s></font> <s>out</s>" }
    Text { x: 5; y: 158; color: "white"; font.pixelSize: 11; font.overline: true
        text: "<font size='5'>big</font> low <font size='1'>tiny</font>" }
    Text { x: 125; y: 158; color: "white"; font.pixelSize: 11
        text: "<u><font size='5'>big</font> low <font size='1'>tiny</font></u>" }
}
