/*
 * Works out, before anything is written, how much a mustache template will output for its data. It
 * walks the parsed tag tree using the library's own context lookup and charges each text, each
 * value and each section pass to a shared FillBudget. Walk keeps one context stack as it recurses
 * through sections. It writes the offset of the section it is inside into the caller's `where`,
 * and puts back the outer offset on the way out.
 */
#include "outputbound.h"

namespace mu = kainjow::mustache;

namespace {

// Gives the length after HTML escaping: each & adds four bytes, < and > add three each, and either
// quote adds five. For example, "a<b" counts 3 + 3 = 6.
qint64 escapedSize(const std::string& text) {
    qint64 size = qint64(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            size += 4;
            break;
        case '<':
        case '>':
            size += 3;
            break;
        case '"':
        case '\'':
            size += 5;
            break;
        default:
            break;
        }
    }
    return size;
}

class Walk {
public:
    Walk(const mu::data& data, FillBudget& budget, std::size_t& where)
        : context_(&data), budget_(budget), where_(where) {}

    void nodes(const std::vector<TagNode>& list) {
        for (const TagNode& node : list)
            one(node);
    }

private:
    // The library's own lookup, so a name finds here what it finds when filled.
    void one(const TagNode& node) {
        // Every visited node costs one step, including comments and sections that are then
        // skipped.
        budget_.step();
        switch (node.kind) {
        case TagNode::Kind::Text:
            budget_.spend(qint64(node.size));
            return;
        case TagNode::Kind::Comment:
            return;
        case TagNode::Kind::Field:
            if (const mu::data* value = context_.get(node.name); value && value->is_string())
                budget_.spend(node.escaped ? escapedSize(value->string_value())
                                           : qint64(value->string_value().size()));
            return;
        case TagNode::Kind::Section:
            // A section opens only on a value that is present, not false and not an empty list. An
            // inverted section opens on exactly the other cases.
            if (const mu::data* value = context_.get(node.name);
                value && !value->is_false() && !value->is_empty_list())
                section(node, value);
            return;
        case TagNode::Kind::Inverted:
            if (const mu::data* value = context_.get(node.name);
                !value || value->is_false() || value->is_empty_list())
                section(node, value);
            return;
        }
    }

    void section(const TagNode& node, const mu::data* value) {
        // During the children's walk, `where` names this section. It is put back afterwards, so it
        // always names the innermost section still open.
        const std::size_t outer = where_;
        where_ = node.offset;
        if (value && value->is_non_empty_list()) {
            for (const mu::data& row : value->list_value()) {
                // One unit is charged per repeated row, so many rows over an empty body still add
                // up.
                budget_.spend(1);
                context_.push(&row);
                nodes(node.children);
                context_.pop();
            }
        } else if (value) {
            budget_.spend(1);
            context_.push(value);
            nodes(node.children);
            context_.pop();
        } else {
            budget_.spend(1);
            nodes(node.children);
        }
        where_ = outer;
    }

    mu::context<std::string> context_;
    FillBudget& budget_;
    std::size_t& where_;
};

} // namespace

void boundOutput(const std::vector<TagNode>& tags, const mu::data& data, FillBudget& budget,
                 std::size_t& where) {
    Walk(data, budget, where).nodes(tags);
}
