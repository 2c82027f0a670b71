/*
 * Checks the small XML parser. Parse returns a tree of named elements with attributes, children
 * and text, or returns nothing and fills in an error message. One document covers the syntax it
 * accepts, a nesting test pins kMaxDepth, and a list of malformed inputs must each be refused with
 * an error that names a line.
 */
#include <gtest/gtest.h>

#include "app/MiniXml.h"

namespace norvane::xml {
namespace {

TEST(MiniXml, BuildsTheTree) {
    // Starts with a UTF-8 byte-order mark and puts comments before and after the root, all of
    // which the parser must skip.
    const std::string doc =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- head -->\n"
        "<Res a = 'x &amp; y' b=\"&lt;&gt;&quot;&apos;&#65;&#x4E2D;\">\n"
        "  <Image id=\"IMG\" path=\"images/a.png\"/>\n"
        "  <Xml id=\"XML_MAIN\" path=\"xml/main.ui\">text<![CDATA[<raw>]]><!-- c --><?pi?></Xml>\n"
        "</Res>\n<!-- tail -->\n";
    std::string error;
    auto root = Parse(doc, &error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->name, "Res");
    ASSERT_NE(root->attribute("a"), nullptr);
    EXPECT_EQ(*root->attribute("a"), "x & y");
    EXPECT_EQ(*root->attribute("b"), "<>\"'A\xE4\xB8\xAD");
    EXPECT_EQ(root->attribute("A"), nullptr);  // attribute names are exact
    // Whitespace between elements makes no children, so only Image and Xml count.
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].name, "Image");
    EXPECT_EQ(*root->children[0].attribute("path"), "images/a.png");
    // CDATA is kept as raw text and joined to the plain text, while the comment and the processing
    // instruction inside are dropped.
    EXPECT_EQ(root->children[1].text, "text<raw>");
}

TEST(MiniXml, NestsUpToTheDepthLimit) {
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<e>";
        for (int i = 0; i < depth; ++i) s += "</e>";
        return s;
    };
    EXPECT_TRUE(Parse(nested(kMaxDepth)));
    // One level past kMaxDepth makes the whole document fail.
    EXPECT_FALSE(Parse(nested(kMaxDepth + 1)));
}

TEST(MiniXml, RefusesMalformedDocuments) {
    const char* cases[] = {
        "",
        "   ",
        "text",
        "<a>",
        "<a></b>",
        "<a><b></a></b>",
        "<a x='1' x='2'/>",
        "<a x='<'/>",
        "<a x=1/>",
        "<a x='1'y='2'/>",
        "<a x='1/>",
        "<a>&unknown;</a>",
        "<a>&amp</a>",
        "<a>&#0;</a>",
        "<a>&#xD800;</a>",
        "<a>&#x110000;</a>",
        "<a>&#xZ;</a>",
        "<a/><b/>",
        "<a/>trailing",
        "<!DOCTYPE a [<!ENTITY e 'boom'>]><a>&e;</a>",
        "<a><!DOCTYPE a></a>",
        "<a><!-- open</a>",
        "<a><![CDATA[open</a>",
        "<?xml open",
        "<1a/>",
    };
    for (const char* doc : cases) {
        std::string error;
        EXPECT_FALSE(Parse(doc, &error)) << doc;
        // Every refusal must come with a message that gives a line.
        EXPECT_NE(error.find("line "), std::string::npos) << doc;
    }
}

}  // namespace
}  // namespace norvane::xml
