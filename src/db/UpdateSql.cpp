#include "db/UpdateSql.h"

#include "db/Dataset.h"

namespace db {

namespace {

bool hasOldPrefix(const std::string& name) {
    return name.size() > 4 && (name[0] == 'O' || name[0] == 'o') &&
           (name[1] == 'L' || name[1] == 'l') && (name[2] == 'D' || name[2] == 'd') &&
           name[3] == '_';
}

}  // namespace

Command& UpdateSql::statement(Kind kind) {
    switch (kind) {
        case Kind::Modify:
            return modify_;
        case Kind::Insert:
            return insert_;
        case Kind::Delete:
            return delete_;
    }
    return modify_;
}

void UpdateSql::apply(Kind kind, Dataset& dataset, const std::vector<Value>& newValues,
                      const std::vector<Value>& oldValues, const std::string& databaseName) {
    Command& command = statement(kind);
    if (command.isBlank())
        return;
    for (Param& param : command.params()) {
        bool old = hasOldPrefix(param.name());
        Field* field = dataset.findField(std::string_view(param.name()).substr(old ? 4 : 0));
        if (!field)
            continue;
        const Value& value = (old ? oldValues : newValues)[field->index()];
        param.setType(field->type());
        param.setValue(value.isEmpty() ? Value::null() : value);
    }
    command.setDatabaseName(databaseName);
    command.execute();
}

}  // namespace db
