/*
 * Holds a tree whose nodes are numbered from 1, with 0 meaning no node. Nodes are added one at a
 * time, or a whole TreeBranch template is hung under a new node by AddBranch. The template's nodes
 * get their numbers at once but stay pending, and are answered from the template until a change or
 * a list of children needs them, when makeBranch builds the whole branch. m_slots maps each number
 * to its place in m_made, or holds -1-b while that number is pending in branch b. m_keys holds
 * made nodes' keys; findPending finds pending ones.
 */
#include "platform/TreeModel.h"

#include <algorithm>

void TreeBranch::add(int parent, const QString &keyStart, const QString &text, int image)
{
    // A repeated keyStart points to the last template node added with it.
    m_positions.insert_or_assign(keyStart, int(m_nodes.size()));
    m_nodes.append({parent, keyStart, text, image});
}

TreeModel::TreeModel(QObject *parent) : QObject(parent) {}

int TreeModel::Add(const QString &parentKey, const QString &key, const QString &text, int image)
{
    int parent = 0;
    // An empty parent key adds a root; an unknown one adds nothing and returns 0.
    if (!parentKey.isEmpty()) {
        parent = find(parentKey);
        if (parent == 0)
            return 0;
    }
    return AddUnder(parent, key, text, image);
}

int TreeModel::AddUnder(int parent, const QString &key, const QString &text, int image)
{
    if (parent != 0 && !isNode(parent))
        return 0;
    // m_keys knows only made nodes, so a key still pending in a branch must be looked for here
    // too.
    if (!m_branches.empty() && findPending(key))
        return 0;
    // One look-up finds a key taken or makes its place (0: new).
    int &slot = m_keys[key];
    if (slot != 0)
        return 0;
    // The slot must be pushed before Count() is read, since the new node's number is Count()
    // afterwards.
    m_slots.push_back(int(m_made.size()));
    Node &n = m_made.emplace_back();
    n.key = key;
    n.text = text;
    n.image = image;
    n.parent = parent;
    const int index = Count();
    slot = index;
    if (parent) {
        // After the nodes of a branch hanging there: they came first.
        Node *p = madeNode(parent);
        // Building the branch first lists its nodes before the new child, in the order they were
        // numbered.
        if (p->hangingBranch >= 0)
            makeBranch(p->hangingBranch);
        p->children << index;
    } else {
        m_roots << index;
    }
    // While updates are suspended no nodeAdded is sent; resumeUpdates sends one updatesResumed
    // instead.
    if (!updatesSuspended())
        emit nodeAdded(index);
    return index;
}

int TreeModel::AddBranch(int parent, const QString &key, const QString &text, int image, const TreeBranch *branch,
                         const QString &keySuffix)
{
    // A caller's own suspension is kept; otherwise the root's nodeAdded is held until the branch
    // is hung.
    const bool held = updatesSuspended();
    if (!held)
        suspendUpdates();
    const int root = AddUnder(parent, key, text, image);
    if (root && branch && branch->size() > 0) {
        const int b = int(m_branches.size());
        // Example: as branch 0, a 3-node template hung from new root 10 gets first 11, numbers 11
        // to 13 and slots holding -1.
        m_branches.push_back({branch, keySuffix, root, Count() + 1});
        QList<int> &sameSuffix = m_branchesBySuffix[keySuffix];
        // findPending only tries suffix lengths recorded here, one per distinct suffix.
        if (sameSuffix.isEmpty())
            m_suffixLengths.insert(keySuffix.size());
        sameSuffix << b;
        node(root)->hangingBranch = b;
        m_slots.resize(m_slots.size() + size_t(branch->size()), -1 - b);
    }
    if (!held)
        resumeUpdates();
    return root;
}

void TreeModel::reserve(int nodes, int madeNodes)
{
    m_slots.reserve(size_t(nodes));
    m_keys.reserve(madeNodes);
}

// Returns the first made number at or after index, jumping over a pending branch to the number
// after its last node. Example: branch first 11 with 3 pending nodes, madeFrom(12) goes to 14.
// Past the end it gives Count()+1.
int TreeModel::madeFrom(int index) const
{
    index = std::max(index, 1);
    while (index <= Count() && !isMade(index)) {
        const Branch &b = m_branches[size_t(branchOf(index))];
        index = b.first + b.nodes->size();
    }
    return std::min(index, Count() + 1);
}

const TreeBranch::Node *TreeModel::pending(int index) const
{
    if (!isNode(index) || isMade(index))
        return nullptr;
    const Branch &b = m_branches[size_t(branchOf(index))];
    return &b.nodes->m_nodes[index - b.first];
}

int TreeModel::pendingParent(int index) const
{
    const Branch &b = m_branches[size_t(branchOf(index))];
    const int parent = b.nodes->m_nodes[index - b.first].parent;
    // A negative template parent means the branch root; otherwise it is an offset from first, e.g.
    // 1 with first 11 gives 12.
    return parent < 0 ? b.root : b.first + parent;
}

void TreeModel::makeBranch(int branch)
{
    const Branch &b = m_branches[size_t(branch)];
    // The root's mark is the only record that the branch is pending, so a second call returns
    // here.
    if (node(b.root)->hangingBranch != branch)
        return; // made already
    node(b.root)->hangingBranch = -1;
    // Builds the nodes in template order: each slot is pointed at m_made, the key gets the suffix
    // and enters m_keys, and the node joins its parent's children. No nodeAdded is sent for them.
    for (int i = 0; i < b.nodes->size(); ++i) {
        const TreeBranch::Node &p = b.nodes->m_nodes[i];
        const int index = b.first + i;
        m_slots[size_t(index - 1)] = int(m_made.size());
        Node &n = m_made.emplace_back();
        n.key = p.keyStart + b.keySuffix;
        n.text = p.text;
        n.image = p.image;
        n.parent = p.parent < 0 ? b.root : b.first + p.parent;
        m_keys.insert(n.key, index);
        node(n.parent)->children << index;
    }
}

TreeModel::Node *TreeModel::madeNode(int index)
{
    if (!isNode(index))
        return nullptr;
    if (!isMade(index))
        makeBranch(branchOf(index));
    return node(index);
}

int TreeModel::findPending(const QString &key) const
{
    // Cut where a branch's suffix could start, the longest suffix first.
    for (const qsizetype length : m_suffixLengths) {
        // Example: key "ab.x" with suffix ".x" cuts at 2 and looks up ".x", then "ab" in each such
        // branch. cut below 1 would leave no keyStart.
        const qsizetype cut = key.size() - length;
        if (cut < 1 || length < 1)
            continue;
        const auto branches = m_branchesBySuffix.find(QStringView(key).mid(cut));
        if (branches == m_branchesBySuffix.cend())
            continue;
        for (const int b : branches->second) {
            const Branch &branch = m_branches[size_t(b)];
            const auto found = branch.nodes->m_positions.find(QStringView(key).left(cut));
            const int position = found == branch.nodes->m_positions.cend() ? -1 : found->second;
            // A made node's key is found through m_keys, so only pending positions count here.
            if (position >= 0 && !isMade(branch.first + position))
                return branch.first + position;
        }
    }
    return 0;
}

bool TreeModel::hasChildren(int index) const
{
    // A made node with a branch still hanging has children even though its list is empty.
    if (const Node *n = node(index))
        return !n->children.isEmpty() || n->hangingBranch >= 0;
    if (!pending(index))
        return false;
    // Looks through the pending numbers that follow, stopping at the first made one.
    for (int later = index + 1; pending(later) && later <= Count(); ++later)
        if (pendingParent(later) == index)
            return true;
    return false;
}

void TreeModel::Clear()
{
    // m_suspended is kept, and cleared is sent even while updates are suspended.
    m_slots.clear();
    m_made.clear();
    m_keys.clear();
    m_roots.clear();
    m_branches.clear();
    m_branchesBySuffix.clear();
    m_suffixLengths.clear();
    m_selected = 0;
    emit cleared();
}

QString TreeModel::Key(int index) const
{
    if (const TreeBranch::Node *p = pending(index))
        return p->keyStart + m_branches[size_t(branchOf(index))].keySuffix;
    const Node *n = node(index);
    return n ? n->key : QString();
}

QString TreeModel::Text(int index) const
{
    if (const TreeBranch::Node *p = pending(index))
        return p->text;
    const Node *n = node(index);
    return n ? n->text : QString();
}

int TreeModel::Image(int index) const
{
    if (const TreeBranch::Node *p = pending(index))
        return p->image;
    const Node *n = node(index);
    return n ? n->image : 0;
}

bool TreeModel::setImage(int index, int image)
{
    // A pending node asked for the image it already has stays pending; any other change builds its
    // whole branch.
    if (const TreeBranch::Node *p = pending(index); p && p->image == image)
        return true;
    Node *n = madeNode(index);
    if (!n)
        return false;
    if (n->image != image) {
        n->image = image;
        emit imageChanged(index);
    }
    return true;
}

int TreeModel::ExpandedImage(int index) const
{
    const Node *n = node(index);
    return n ? n->expandedImage : 0;
}

bool TreeModel::setExpandedImage(int index, int image)
{
    // Pending nodes have expanded image 0, so setting 0 leaves them unbuilt.
    if (pending(index) && image == 0)
        return true;
    Node *n = madeNode(index);
    if (!n)
        return false;
    if (n->expandedImage != image) {
        n->expandedImage = image;
        emit imageChanged(index);
    }
    return true;
}

int TreeModel::shownImage(int index) const
{
    if (const TreeBranch::Node *p = pending(index))
        return p->image;
    const Node *n = node(index);
    if (!n)
        return 0;
    return n->expanded && n->expandedImage ? n->expandedImage : n->image;
}

bool TreeModel::Expanded(int index) const
{
    const Node *n = node(index);
    return n && n->expanded;
}

bool TreeModel::setExpanded(int index, bool expanded)
{
    // Pending nodes count as collapsed.
    if (pending(index) && !expanded)
        return true;
    Node *n = madeNode(index);
    if (!n)
        return false;
    if (n->expanded == expanded)
        return true;
    n->expanded = expanded;
    emit expandedChanged(index, expanded);
    if (expanded)
        emit Expand(index);
    // The handler may have given the node its expanded picture.
    emit imageChanged(index);
    return true;
}

bool TreeModel::Selected(int index) const
{
    return isNode(index) && m_selected == index;
}

bool TreeModel::setSelected(int index, bool selected)
{
    if (!isNode(index))
        return false;
    // Deselecting a node that is not selected keeps the current selection.
    const int now = selected ? index : (m_selected == index ? 0 : m_selected);
    if (now != m_selected) {
        m_selected = now;
        emit selectionChanged(now);
    }
    return true;
}

int TreeModel::Parent(int index) const
{
    if (pending(index))
        return pendingParent(index);
    const Node *n = node(index);
    return n ? n->parent : 0;
}

int TreeModel::Child(int index) const
{
    const QList<int> &list = children(index);
    return list.isEmpty() ? 0 : list.first();
}

const QList<int> &TreeModel::children(int index) const
{
    static const QList<int> none;
    // A list of children is an answer only a made branch has.
    auto *self = const_cast<TreeModel *>(this);
    Node *n = self->madeNode(index);
    if (n && n->hangingBranch >= 0)
        self->makeBranch(n->hangingBranch);
    return n ? n->children : none;
}

void TreeModel::suspendUpdates()
{
    ++m_suspended;
}

void TreeModel::resumeUpdates()
{
    // A resume with nothing suspended is ignored; nested suspends need as many resumes before
    // updatesResumed.
    if (m_suspended == 0)
        return;
    if (--m_suspended == 0)
        emit updatesResumed();
}
