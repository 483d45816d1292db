#pragma once
// The connect, log-on and operator dialogs reached from File > New Connection, an offline
// tab's room, a server's log-on request, Window > Operator and the authoring window's lock.
void InstallLogon();
