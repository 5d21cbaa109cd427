#include "db/sqlite/ServerObjects.h"

#include <algorithm>

#include "db/Tokenizer.h"

namespace db::sqlite {

namespace {

template <class Map>
const typename Map::mapped_type* lookup(const Map& map, const std::string& name) {
    auto it = map.find(upperAscii(name));
    return it == map.end() ? nullptr : &it->second;
}

template <class Map>
bool hasKeyStartingWith(const Map& map, const std::string& prefix) {
    auto it = map.lower_bound(prefix);
    return it != map.end() && it->first.starts_with(prefix);
}

}  // namespace

ServerObjects& ServerObjects::global() {
    static ServerObjects objects;
    return objects;
}

void ServerObjects::addRoutine(const std::string& fullName, Routine routine) {
    routines_[upperAscii(fullName)] = std::move(routine);
}

void ServerObjects::addPackageVariable(const std::string& fullName, Value initial,
                                       PackageAccess access) {
    const std::string name = upperAscii(fullName);
    variables_[name] = std::move(initial);
    if (access == PackageAccess::Private) {
        privateVariables_.insert(name);
    } else {
        privateVariables_.erase(name);
    }
}

void ServerObjects::addSequence(const std::string& fullName, int64_t startWith, int64_t cache) {
    sequences_[upperAscii(fullName)] = startWith;
    sequenceCaches_[upperAscii(fullName)] = std::max<int64_t>(cache, 1);
}

void ServerObjects::addRole(const std::string& name, RoleCheck check) {
    roles_[upperAscii(name)] = std::move(check);
}

void ServerObjects::addConnectHook(ConnectHook hook) {
    hooks_.push_back(std::move(hook));
}

const Routine* ServerObjects::routine(const std::string& fullName) const {
    return lookup(routines_, fullName);
}

const Value* ServerObjects::packageVariableInitial(const std::string& fullName) const {
    return lookup(variables_, fullName);
}

bool ServerObjects::isPrivatePackageVariable(const std::string& fullName) const {
    return privateVariables_.contains(upperAscii(fullName));
}

int64_t ServerObjects::sequenceCache(const std::string& fullName) const {
    const int64_t* cache = lookup(sequenceCaches_, fullName);
    return cache ? *cache : 1;
}

bool ServerObjects::hasSequence(const std::string& fullName) const {
    return sequenceStart(fullName) != nullptr;
}

const int64_t* ServerObjects::sequenceStart(const std::string& fullName) const {
    return lookup(sequences_, fullName);
}

const RoleCheck* ServerObjects::role(const std::string& name) const {
    return lookup(roles_, name);
}

bool ServerObjects::isPackage(const std::string& fullName) const {
    const std::string prefix = upperAscii(fullName) + ".";
    return hasKeyStartingWith(routines_, prefix) || hasKeyStartingWith(variables_, prefix) ||
           hasKeyStartingWith(sequences_, prefix);
}

}  // namespace db::sqlite
