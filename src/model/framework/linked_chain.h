#pragma once

// Doubly linked chains of entities held by an owner through its first and
// last pointers: the model root's parts and own features, a part's features.
// A node offers chain_next / chain_previous and their setters (which back the
// node up); the owner backs itself up before handing its ends in.

namespace linked_chain {

// True when node is linked into the chain with these ends.
template <class Node>
bool contains(Node* first, Node* last, const Node* node)
{
    if (node == nullptr)
        return false;
    if (node->chain_previous() == nullptr && first != node)
        return false;
    if (node->chain_next() == nullptr && last != node)
        return false;
    return true;
}

template <class Node>
void append(Node*& first, Node*& last, Node* node)
{
    node->set_chain_previous(last);
    node->set_chain_next(nullptr);
    if (last != nullptr)
        last->set_chain_next(node);
    else
        first = node;
    last = node;
}

// After follow, or at the front without one. A follow that is not in the
// chain would splice the node into another list: it is appended instead.
template <class Node>
void insert_after(Node*& first, Node*& last, Node* node, Node* follow)
{
    if (follow != nullptr && !contains(first, last, follow)) {
        append(first, last, node);
        return;
    }
    if (follow == nullptr) {
        node->set_chain_previous(nullptr);
        node->set_chain_next(first);
        if (first != nullptr)
            first->set_chain_previous(node);
        else
            last = node;
        first = node;
        return;
    }
    Node* after = follow->chain_next();
    node->set_chain_previous(follow);
    node->set_chain_next(after);
    follow->set_chain_next(node);
    if (after != nullptr)
        after->set_chain_previous(node);
    else
        last = node;
}

// Unlinks node (when it is in the chain) and clears its two links.
template <class Node>
void remove(Node*& first, Node*& last, Node* node)
{
    if (contains(first, last, node)) {
        Node* before = node->chain_previous();
        Node* after = node->chain_next();
        if (before != nullptr)
            before->set_chain_next(after);
        else
            first = after;
        if (after != nullptr)
            after->set_chain_previous(before);
        else
            last = before;
    }
    node->set_chain_previous(nullptr);
    node->set_chain_next(nullptr);
}

}  // namespace linked_chain
