#include "AccountSavesService.h"

#include "RouteTable.h"
#include "SaveSnapshotCheck.h"

namespace bakery {

void AccountSavesService::Register(RouteTable& routes) {
    // Each reads the store and the upload checks a whole file: the server's
    // per-address rate limit of store writes stands in front of all three.
    RouteOptions costly{RouteCost::Write};
    RouteOptions upload = costly;
    // The file and nothing else: its fields travel as headers.
    upload.maxBodyBytes = SaveSnapshotCheck::kMaxBytes;
    routes.Post(R"(/+AccountScripts/saveUpload\.php)",
                [this](const ServiceRequest& request, ServiceResponse& response) { saves_.Upload(request, response); },
                upload);
    routes.Post(R"(/+AccountScripts/saveList\.php)",
                [this](const ServiceRequest& request, ServiceResponse& response) { saves_.List(request, response); },
                costly);
    routes.Post(
        R"(/+AccountScripts/saveDownload\.php)",
        [this](const ServiceRequest& request, ServiceResponse& response) { saves_.Download(request, response); },
        costly);
}

} // namespace bakery
