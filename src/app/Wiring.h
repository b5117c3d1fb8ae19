#pragma once

// Where the libraries meet. A library owns a slot (a service interface, a maker, a hook) for
// what it needs from another one that it does not include; wireAIntoB() puts what library A
// offers into the slots that library B owns. Where A has a registration of its own (the
// theme's skins, the request factory, the edit operations) it is called from here as well.
// Only the shell's window, when it is made, puts itself behind the UI kit's and the login
// screens' slots. startProgram() calls these functions in the order below, which is also
// the order the later ones rely on (the properties bar wraps the palette maker that the
// canvas's wiring set). A second start in the same process wires the same again.

namespace app {

void wireSkinsIntoComponents();     // the dark theme's skins for the UI kit's controls
void wireServerIntoModel();         // the request factory and the open document's rights
void wireControlIntoServer();       // the controller's file helpers for the login and rights classes
void wireControlIntoView();         // the shell's hooks and the edit right for the canvas
void wireOperationsIntoView();      // the edit operations the canvas runs
void wireViewIntoControl();         // the canvas's palette in the shell
void wireOperationsIntoControl();   // the undo history emptied with a document reset
void wirePropertiesIntoView();      // the properties bar the canvas reports its selection to
void wirePropertiesIntoControl();   // the properties bar, edit toolbar and zoom buttons in the shell
void wireServerIntoControl();       // the server client behind the document controller
void wireComponentsIntoControl();   // the UI kit's tip bar and alert box as the shell's notices
void wireBusinessIntoOperations();  // the collaboration that publishes each edit operation
void wireBusinessIntoControl();     // collaboration started and closed with a server document
void wireServerIntoComponents();    // the network loader of the framed pictures
void wireShareIntoControl();        // the share screen
void wireContactsIntoControl();     // the contacts panel and the profile form

}  // namespace app
