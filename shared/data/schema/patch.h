#pragma once

// What a patch does to a field and to a collection. A document patch maps member names to new values; a collection
// patch maps ids, as text, to document patches, or to null for a record that is to go.

#include <memory>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "base/value.h"
#include "shared/data/schema/schema.h"

namespace scorvex {

struct ReaderNode;

/// The entry under `key`, or null when there is none or no `values`.
const Value* GetValue(const ValueMap* values, std::string_view key);
/// The entry under `key` when it is an object.
const ValueMap* GetDocument(const ValueMap* values, std::string_view key);
/// The collection patch under `key`: an object as it is, or a list of objects keyed by their "Id". Otherwise null.
std::shared_ptr<const ValueMap> GetDocumentCollection(const ValueMap* values, std::string_view key);

/// Stores a scalar of a document. Enumerations are numbers there, and are not checked against their members.
void StoreScalar(Ref target, const ReaderNode& node);
/// Stores a scalar of a patch, where enumerations may also go by name, and null clears what can be absent.
void ConvertTo(Ref target, const Value& value);

/// Gives a field the value that a document patch has for it. Embedded records are left alone: they meet their own
/// patches while they are read.
void PatchField(Document& record, const SchemaField& field, const Value& value);

/// Removes and adds records and, in an embedded list, puts each record that the patch names at its entry's position.
void PatchCollection(std::vector<const Document*>& collection, const Schema& schema, const ValueMap& collectionPatch,
                     FunctionRef<const Document*(const ValueMap&)> create, bool isRootCollection);

}  // namespace scorvex
