#include "templatetags.h"

#include "reporterror.h"
#include "reporttemplate.h"

#include <algorithm>
#include <kainjow/mustache.hpp>

namespace {

// Blanks around a tag's contents go as the library takes them off.
std::string trimmed(const std::string& text) {
    return kainjow::mustache::trim(text);
}

// The tag's kind and name from what stands between its braces, as the library reads them.
TagNode tagOf(const std::string& contents, bool triple, std::size_t offset) {
    TagNode node;
    node.offset = offset;
    node.kind = TagNode::Kind::Field;
    if (triple || contents.empty()) {
        node.escaped = !triple;
        node.name = contents;
        return node;
    }
    switch (contents.front()) {
    case '#':
        node.kind = TagNode::Kind::Section;
        break;
    case '^':
        node.kind = TagNode::Kind::Inverted;
        break;
    case '&':
        node.escaped = false;
        break;
    case '!':
        node.kind = TagNode::Kind::Comment;
        break;
    default:
        node.name = contents;
        return node;
    }
    node.name = trimmed(contents.substr(1));
    return node;
}

} // namespace

int lineOfOffset(const std::string& html, std::size_t offset) {
    offset = std::min(offset, html.size());
    return int(std::count(html.begin(), html.begin() + std::ptrdiff_t(offset), '\n')) + 1;
}

std::vector<TagNode> readTags(const std::string& html, const ReportTemplate& t, int maxDepth) {
    const std::string open = "{{";
    std::vector<TagNode> top;
    // The sections the next piece goes into; each holds into the one before, so only the last
    // one's children grow while it is open.
    std::vector<std::vector<TagNode>*> into{&top};
    auto fail = [&](std::size_t offset, const QString& detail) {
        throw ReportError(t.errorAt(lineOfOffset(html, offset), detail));
    };

    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t start = html.find(open, at);
        if (start != at) {
            TagNode text;
            text.offset = at;
            text.size = (start == std::string::npos ? html.size() : start) - at;
            into.back()->push_back(text);
            if (start == std::string::npos)
                break;
        }
        // A third brace makes the tag unescaped and ends it with three, except at the very end.
        const bool triple =
            start != html.size() - 2 && start + 2 < html.size() && html[start + 2] == '{';
        const std::string close = triple ? "}}}" : "}}";
        const std::size_t from = start + (triple ? 3 : 2);
        const std::size_t end = html.find(close, from);
        if (end == std::string::npos)
            break; // the library reports the unclosed tag
        const std::string contents = trimmed(html.substr(from, end - from));
        at = end + close.size();

        if (!triple && !contents.empty() && contents.front() == '=')
            fail(start,
                 QStringLiteral("changing the tag delimiters with {{=...=}} is not supported"));
        if (!triple && !contents.empty() && contents.front() == '>')
            fail(start, QStringLiteral("partials ({{>name}}) are not supported"));
        if (!triple && !contents.empty() && contents.front() == '/') {
            if (into.size() > 1)
                into.pop_back();
            continue;
        }
        TagNode node = tagOf(contents, triple, start);
        const bool section =
            node.kind == TagNode::Kind::Section || node.kind == TagNode::Kind::Inverted;
        into.back()->push_back(std::move(node));
        if (!section)
            continue;
        if (int(into.size()) > maxDepth)
            fail(start, QStringLiteral("sections are nested more than %1 deep here").arg(maxDepth));
        into.push_back(&into.back()->back().children);
    }
    return top;
}
