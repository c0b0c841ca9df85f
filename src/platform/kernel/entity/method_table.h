#pragma once

#include <map>
#include <string>

class ENTITY;

// Arguments of a named method call; each argument class names its type so
// that a method can refuse arguments of another kind.
class METHOD_ARGS {
public:
    virtual ~METHOD_ARGS() = default;
    virtual const char* id() const = 0;
};

// A method name together with the argument type it expects.
class METHOD_ID {
public:
    METHOD_ID(std::string name, std::string arg_type) : name_(std::move(name)), arg_type_(std::move(arg_type)) {}
    const std::string& name() const { return name_; }
    const std::string& arg_type() const { return arg_type_; }
    bool accepts(const METHOD_ARGS& args) const { return arg_type_ == args.id(); }

private:
    std::string name_;
    std::string arg_type_;
};

using METHOD_FN = bool (*)(ENTITY* self, const METHOD_ARGS& args);

// One table per class; call_method looks in the class's table, then its
// parent's.
class METHOD_TABLE {
public:
    void add(const std::string& name, METHOD_FN fn) { methods_[name] = fn; }
    METHOD_FN find(const METHOD_ID& method) const
    {
        auto it = methods_.find(method.name());
        return it == methods_.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, METHOD_FN> methods_;
};
