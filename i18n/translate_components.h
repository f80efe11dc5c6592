#pragma once

#include <QObject>

class QWidget;

// The components that a component owns, in the order they were made: the
// children of a QObject, and for the application object its windows, which Qt
// keeps outside its object tree (a top-level widget has no parent).
class ComponentTree {
public:
    explicit ComponentTree(QObjectList applicationWindows = {})
        : windows_(std::move(applicationWindows)) {}
    // What the walk goes on to below component; nothing below a control whose
    // children are its own parts (the line edit of a spin box, the header and
    // scroll bars of a list).
    QObjectList Owned(QObject* component) const;

private:
    QObjectList windows_;
};

// Passes every text of root (when it is a window) and of every component
// below it through TranslateText and puts the translation in its place:
// breadth first, the components of each owner from the last made to the
// first. Which texts a component has depends on its kind; the kinds are listed
// in one table in the source. Components made after the walk are never
// translated.
void TranslateComponents(QObject* root, const ComponentTree& tree);

// Lets windows grow with their translated texts: a window of fixed size takes
// the size its layout asks for now, any other grows to at least that size,
// and list columns to the width of their titles.
void FitWindowToTexts(QWidget* window);

// The filter of a file dialog that the program opens on demand, kept as a
// component of its window so that the walk finds it: pairs of description and
// pattern separated by "|", as "Vermessungsprojekt (*.ver)|*.ver".
class TFileDialogFilter : public QObject {
public:
    TFileDialogFilter(const QString& name, const QString& filter, QObject* owner)
        : QObject(owner), Filter(filter) {
        setObjectName(name);
    }
    QString Filter;
};
